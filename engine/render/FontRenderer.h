#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// 8-bit glyph coverage, `width` × `height`, rows top first. Empty when nothing could be rendered.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;

    bool empty() const { return alpha.empty(); }
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Rasterises UTF-8 text with a TrueType font. Faces are opened once per font file and kept.
// Safe to call from any thread (calls are serialised).
class FontRenderer {
public:
    static FontRenderer* getInstance();

    FontRenderer();
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // Renders `text` (UTF-8, '\n' starts a new line) with the font file at `fontPath` (a full
    // path) at `pixelSize` pixels per em.
    // `dimensions` is the box: a non-zero width wraps lines at word boundaries (a word longer
    // than the box is broken between characters), a non-zero height clips the lines to the box;
    // the bitmap then has the box's size and the text block is aligned inside it. A zero width or
    // height fits the bitmap to the text in that direction.
    // A font that cannot be opened logs one line and gives an empty bitmap.
    TextBitmap render(const std::string& text, const std::string& fontPath, float pixelSize,
                      const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                      TextVAlignment vAlign = TextVAlignment::Top);

    // Distance between baselines of consecutive lines, in pixels; 0 when the font cannot be opened.
    int lineHeight(const std::string& fontPath, float pixelSize);

    // Closes every cached face (the next render opens them again).
    void purgeCachedFaces();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
