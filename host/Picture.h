#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RenderTarget;
}

namespace host {

// A picture kept by the host: the frame of a screen, a thumbnail, the contact sheet.
// RGBA8888, straight alpha, rows top first. Plain memory, so it can still be written while the
// process ends.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }

    // What the frame shows now; empty without a target.
    static Picture capture(const engine::RenderTarget* target);
    // Area-averaged to the given size (alpha weighted, so transparent pixels do not darken).
    Picture scaled(int toWidth, int toHeight) const;
    // Writes a PNG with alpha; false (one log line) on failure. Missing folders are made.
    bool savePng(const std::string& path) const;
};

struct SheetEntry {
    Picture thumbnail;
    std::string caption;
};

// Fits a frame into a thumbnail `height` pixels high, keeping its proportions.
Picture thumbnailOf(const Picture& frame, int height);

// The whole road on one picture: the thumbnails left to right, row by row, each framed, on
// black where the frame is transparent (as on the device), with its caption under it.
Picture contactSheet(const std::vector<SheetEntry>& entries, int columns = 6);

}  // namespace host
