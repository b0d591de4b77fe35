#pragma once

#include <string>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// Draws a manifest picture: background, shapes in order, then the label.
Canvas drawPicture(const Picture& picture, const std::string& labelFont);

// Writes `text` centred in the pixel rectangle (y down) as large as fits, up to `maxSize`,
// without changing any alpha. Returns false when even the smallest size does not fit.
bool drawLabel(Canvas& canvas, const std::string& text, const std::string& font, int x, int y, int w, int h,
               double maxSize, const Rgba* colour);

// A grid of all pictures with their names and sizes on a checkerboard.
Canvas contactSheet(const std::vector<const Picture*>& pictures, const std::vector<const Canvas*>& canvases,
                    const std::string& font);

}  // namespace assetgen
