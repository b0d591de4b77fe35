/*
 * Reads a render target's pixels into RGBA pictures, shrinks them, writes them as PNG and lays
 * them out on one captioned sheet. Pictures hold straight alpha: capture undoes the target's
 * premultiplication, and both the averaging in scaled and the blending on the sheet count on that.
 * Failure travels as an empty Picture, which scaled, thumbnailOf and savePng each check for, so
 * calls can be chained and the result tested at the end. The sheet is made opaque before anything
 * is drawn, and the drawing helpers then change only its colour bytes.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/FontRenderer.h"
#include "render/Image.h"
#include "render/RenderTarget.h"

namespace host {

Picture Picture::capture(const engine::RenderTarget* target) {
    Picture out;
    // A null or zero-sized target gives the empty picture, not an error.
    if (!target || target->getWidth() <= 0 || target->getHeight() <= 0) return out;
    out.width = target->getWidth();
    out.height = target->getHeight();
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // Each word holds alpha in its top byte, then red, green and blue; the output is four separate
    // bytes in the order R, G, B, A.
    const uint32_t* words = target->getPixels();
    for (size_t i = 0, n = static_cast<size_t>(out.width) * out.height; i < n; ++i) {
        uint32_t w = words[i];
        uint32_t a = w >> 24;
        uint8_t* p = &out.rgba[i * 4];
        // A fully transparent pixel has no colour to recover, and the divisions below would divide
        // by zero.
        if (a == 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        // Stored premultiplied; undo it with rounding.
        p[0] = static_cast<uint8_t>(std::min(255u, (((w >> 16) & 0xff) * 255 + a / 2) / a));
        // With alpha 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128. The cap matters when a
        // stored channel exceeds its alpha: the result would pass 255 and wrap in the cast.
        p[1] = static_cast<uint8_t>(std::min(255u, (((w >> 8) & 0xff) * 255 + a / 2) / a));
        p[2] = static_cast<uint8_t>(std::min(255u, ((w & 0xff) * 255 + a / 2) / a));
        p[3] = static_cast<uint8_t>(a);
    }
    return out;
}

// Box filter: each output pixel averages all the source pixels its area touches, partly covered
// ones at full weight. When enlarging, the box shrinks to one or two source pixels a side.
Picture Picture::scaled(int toWidth, int toHeight) const {
    Picture out;
    if (empty() || toWidth <= 0 || toHeight <= 0) return out;
    out.width = toWidth;
    out.height = toHeight;
    out.rgba.assign(static_cast<size_t>(toWidth) * toHeight * 4, 0);
    double sx = double(width) / toWidth, sy = double(height) / toHeight;
    for (int y = 0; y < toHeight; ++y) {
        int y0 = int(y * sy), y1 = std::max(y0 + 1, std::min(height, int(std::ceil((y + 1) * sy))));
        for (int x = 0; x < toWidth; ++x) {
            // From 10 columns to 4 the step is 2.5, so output 0 reads columns 0 to 2 and output 1
            // reads 2 to 4, sharing column 2. The outer max keeps at least one column in the box,
            // so count is never zero.
            int x0 = int(x * sx), x1 = std::max(x0 + 1, std::min(width, int(std::ceil((x + 1) * sx))));
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p = &rgba[(static_cast<size_t>(yy) * width + xx) * 4];
                    double pa = p[3];
                    // Colour is weighted by alpha so that transparent pixels don't darken edges:
                    // opaque red 255 averaged with a clear pixel stays 255, while the alpha drops
                    // to 128.
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                    ++count;
                }
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * toWidth + x) * 4];
            // With no alpha in the whole box the colour keeps the zeros set by assign.
            if (a > 0) {
                q[0] = uint8_t(std::lround(r / a));
                q[1] = uint8_t(std::lround(g / a));
                q[2] = uint8_t(std::lround(b / a));
            }
            q[3] = uint8_t(std::lround(a / count));
        }
    }
    return out;
}

bool Picture::savePng(const std::string& path) const {
    if (empty()) {
        engine::log("host: nothing to save in %s", path.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code overload keeps a failure here from throwing; the result isn't examined, so a
    // missing folder shows up as a failed save below.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    auto* image = new engine::Image();
    bool ok = image->initWithRawData(rgba.data(), width, height, true) && image->saveToFile(path, true);
    image->release();
    if (!ok) engine::log("host: could not write %s", path.c_str());
    return ok;
}

Picture thumbnailOf(const Picture& frame, int height) {
    if (frame.empty() || height <= 0) return {};
    // A 1280 x 720 frame at height 90 becomes 160 wide. The minimum of 1 keeps a very narrow frame
    // from rounding to width 0, which scaled would answer with an empty picture.
    int width = std::max(1, int(std::lround(double(frame.width) * height / frame.height)));
    return frame.scaled(width, height);
}

namespace {

constexpr uint8_t kGround[3] = {38, 40, 46};
constexpr uint8_t kInk[3] = {235, 235, 235};
constexpr uint8_t kEdge[3] = {90, 94, 104};
constexpr uint8_t kScreen[3] = {0, 0, 0};

// Clips to the sheet, so a rectangle may start at negative coordinates or run past the edges.
// Alpha is left alone.
void fillRect(Picture& sheet, int left, int top, int width, int height, const uint8_t colour[3]) {
    for (int y = std::max(0, top); y < std::min(sheet.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(sheet.width, left + width); ++x) {
            uint8_t* q = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
            q[0] = colour[0];
            q[1] = colour[1];
            q[2] = colour[2];
        }
}

std::string captionFont() {
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::exists(system, error)) return system;
    // An empty result makes contactSheet leave the captions out.
    return engine::FileUtils::getInstance()->fullPathForFilename("guiRes/studio_fonts/Helvetica_Rounded_LT_Black.ttf");
}

void blendOver(Picture& sheet, int left, int top, const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        int sy = top + y;
        if (sy < 0 || sy >= sheet.height) continue;
        for (int x = 0; x < picture.width; ++x) {
            int sx = left + x;
            if (sx < 0 || sx >= sheet.width) continue;
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            uint8_t* q = &sheet.rgba[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
            // Straight-alpha blend over an opaque background; the 127 rounds to nearest. A channel
            // of 200 at alpha 128 over 0 gives (25600 + 127) / 255 = 100.
            for (int c = 0; c < 3; ++c) q[c] = uint8_t((p[c] * p[3] + q[c] * (255 - p[3]) + 127) / 255);
        }
    }
}

void drawText(Picture& sheet, int left, int top, int maxWidth, const std::string& text, const std::string& font) {
    engine::TextBitmap bitmap =
        engine::FontRenderer::getInstance()->render(text, font, 13, engine::Size(float(maxWidth), 18));
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            // The bitmap value serves as coverage, mixing kInk into what is already on the sheet.
            uint8_t a = bitmap.at(x, y);
            uint8_t* q = &sheet.rgba[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
            for (int c = 0; c < 3; ++c) q[c] = uint8_t((kInk[c] * a + q[c] * (255 - a) + 127) / 255);
        }
}

}  // namespace

Picture contactSheet(const std::vector<SheetEntry>& entries, int columns) {
    constexpr int kGap = 12, kCaption = 22;
    Picture sheet;
    if (entries.empty()) return sheet;
    // Every cell takes the largest thumbnail width and height, so mixed sizes still line up in a
    // grid.
    int cellWidth = 1, cellHeight = 1;
    for (const SheetEntry& e : entries) {
        cellWidth = std::max(cellWidth, e.thumbnail.width);
        cellHeight = std::max(cellHeight, e.thumbnail.height);
    }
    // Zero or negative columns become 1, which keeps the division and modulo below valid; fewer
    // entries than columns narrows the sheet.
    columns = std::max(1, std::min(columns, int(entries.size())));
    // Rounds up: 10 entries in 4 columns need 3 rows. With 160 x 90 cells the sheet is then 12 + 4
    // * 172 = 700 wide and 12 + 3 * 124 = 384 high.
    int rows = (int(entries.size()) + columns - 1) / columns;
    sheet.width = kGap + columns * (cellWidth + kGap);
    sheet.height = kGap + rows * (cellHeight + kCaption + kGap);
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = kGround[0];
        sheet.rgba[i + 1] = kGround[1];
        sheet.rgba[i + 2] = kGround[2];
        sheet.rgba[i + 3] = 255;
    }
    std::string font = captionFont();
    for (size_t i = 0; i < entries.size(); ++i) {
        int left = kGap + int(i % columns) * (cellWidth + kGap);
        int top = kGap + int(i / columns) * (cellHeight + kCaption + kGap);
        const Picture& thumb = entries[i].thumbnail;
        // Narrower thumbnails are centred in their cell but aligned to its top; the caption starts
        // at the cell's left edge.
        int x = left + (cellWidth - thumb.width) / 2;
        // What the frame leaves transparent is black on the device's screen.
        fillRect(sheet, x - 1, top - 1, thumb.width + 2, thumb.height + 2, kEdge);
        // Covers all but the outer pixel of the edge rectangle, leaving a one-pixel frame, and
        // must come before the blend that goes over it.
        fillRect(sheet, x, top, thumb.width, thumb.height, kScreen);
        blendOver(sheet, x, top, thumb);
        if (!font.empty()) drawText(sheet, left, top + cellHeight + 4, cellWidth, entries[i].caption, font);
    }
    return sheet;
}

}  // namespace host
