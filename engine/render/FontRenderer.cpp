/*
 * Turns UTF-8 text into an 8-bit coverage bitmap with FreeType. render() gets a face at the wanted
 * size from faceFor(), splits the decoded text into paragraphs and those into rows with
 * wrapParagraph(), places the glyphs of each row with layoutLine(), then sizes the bitmap and
 * copies the glyphs in. Faces and drawn glyphs are cached and shared between calls, so one mutex
 * covers the whole of a render. Positions are in 26.6 fixed point, 64 units to a pixel, until a
 * glyph is placed on a whole pixel.
 */
#include "render/FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/Log.h"

namespace engine {

namespace {

// The coverage holds width * height bytes, top row first and without padding. A glyph without ink,
// such as a space, has none but still moves the pen by its advance.
struct Glyph {
    FT_UInt index = 0;
    FT_Pos advance = 0;  // 26.6 pixels
    int left = 0;        // bitmap offset from the pen, x right
    int top = 0;         // bitmap top above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Glyphs of several sizes share one FT_Face, which holds a single size at a time, so faceFor()
// must set the size before glyph() or kerning() is used.
struct Face {
    FT_Face face = nullptr;
    FT_F26Dot6 size = -1;                        // size currently set on the face
    std::unordered_map<uint64_t, Glyph> glyphs;  // by (size, code point)
};

// A glyph placed on a line: pen position in whole pixels from the line's start.
struct Placed {
    // Points into Face::glyphs, whose elements keep their address when the map grows; closeFaces()
    // makes it invalid.
    const Glyph* glyph;
    int x;
};

struct Line {
    std::vector<Placed> glyphs;
    int advance = 0;    // pixels, rounded up
    int inkLeft = 0;    // leftmost covered pixel (may be negative)
    int inkRight = 0;   // one past the rightmost covered pixel
};

// Damaged input does not stop the decoding: a bad byte becomes U+FFFD and work goes on at the very
// next byte, so a cut-off E2 82 at the end gives two of them. For C3 A9 the lead byte gives 3, and
// (3 << 6) | 0x29 is U+00E9.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    // The smallest code point for each number of continuation bytes. A lower result is an overlong
    // form, such as C0 80 for 0, and is refused below.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last continuation byte must lie inside the string; for a single byte the added 1
        // keeps this test false.
        if (extra < 0 || i + static_cast<size_t>(extra) >= n + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            const unsigned char cc = p[i + static_cast<size_t>(k)];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// 65 units round up to 2 pixels and 64 stay 1. The shift in floor26 rounds downwards for negative
// values too, so a descender of -250 becomes -4, not -3.
int ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int floor26(FT_Pos v) { return static_cast<int>(v >> 6); }

}  // namespace

// The mutex guards the library, the faces and their glyphs. render(), lineHeight() and
// purgeCachedFaces() take it; the helpers expect it to be held, apart from the destructor.
struct FontRenderer::Impl {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, Face> faces;

    ~Impl() {
        // FT_Done_FreeType also destroys faces that are still open, so they are closed before it.
        closeFaces();
        if (library) FT_Done_FreeType(library);
    }

    void closeFaces() {
        for (auto& entry : faces) FT_Done_Face(entry.second.face);
        faces.clear();
    }

    // The face for `path` set to `pixelSize`, or nullptr after logging why.
    Face* faceFor(const std::string& path, float pixelSize) {
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            log("FontRenderer: cannot start the font rasteriser for '%s'", path.c_str());
            return nullptr;
        }
        // Written as a negation so that NaN is refused as well.
        if (!(pixelSize > 0) || pixelSize > 4096) {
            log("FontRenderer: bad font size %g for '%s'", static_cast<double>(pixelSize), path.c_str());
            return nullptr;
        }
        auto it = faces.find(path);
        if (it == faces.end()) {
            FT_Face face = nullptr;
            const FT_Error err = FT_New_Face(library, path.c_str(), 0, &face);
            if (err != 0) {
                log("FontRenderer: cannot open font '%s' (%s)", path.c_str(),
                    err == FT_Err_Cannot_Open_Resource ? "missing or unreadable" : "not a usable font file");
                return nullptr;
            }
            if (!FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                log("FontRenderer: cannot open font '%s' (not a scalable font)", path.c_str());
                return nullptr;
            }
            // A face that opens is cached by path; a failed path is not, so the next call tries
            // and logs it again.
            it = faces.emplace(path, Face{face, -1, {}}).first;
        }
        Face& f = it->second;
        // At 72 dpi a point equals a pixel, so 12.5 pixels become 800 units.
        const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64));
        if (f.size != size) {
            if (FT_Set_Char_Size(f.face, 0, size, 72, 72) != 0) {
                // -1 matches no accepted size, so the next call sets the size anew instead of
                // relying on what the failed one left.
                f.size = -1;
                log("FontRenderer: cannot use size %g of font '%s'", static_cast<double>(pixelSize), path.c_str());
                return nullptr;
            }
            f.size = size;
        }
        return &f;
    }

    static const Glyph& glyph(Face& f, char32_t cp) {
        // The size fills the upper half and the code point the lower: A at 16 pixels is (1024 <<
        // 32) | 0x41.
        const uint64_t key = (static_cast<uint64_t>(f.size) << 32) | cp;
        auto it = f.glyphs.find(key);
        if (it != f.glyphs.end()) return it->second;
        Glyph g;
        g.index = FT_Get_Char_Index(f.face, cp);
        // The next load overwrites the face's glyph slot, so the pixels are copied out. When
        // loading or drawing fails, an empty glyph without advance is cached and the character
        // takes no room.
        if (FT_Load_Glyph(f.face, g.index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_GlyphSlot slot = f.face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = slot->advance.x;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            for (int y = 0; y < g.height; ++y) {
                // A negative pitch stores the rows bottom first.
                const ptrdiff_t rowIndex = bm.pitch >= 0 ? y : g.height - 1 - y;
                const unsigned char* row = bm.buffer + rowIndex * std::abs(bm.pitch);
                for (int x = 0; x < g.width; ++x) {
                    // Pixel modes other than grey and mono stay blank.
                    uint8_t v = 0;
                    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                        v = bm.num_grays == 256 ? row[x]
                                                : static_cast<uint8_t>(row[x] * 255 / std::max(1, bm.num_grays - 1));
                    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is
                        // mask 0x20 of byte 1.
                        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    }
                    g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] = v;
                }
            }
        }
        return f.glyphs.emplace(key, std::move(g)).first->second;
    }

    static FT_Pos kerning(Face& f, FT_UInt prev, FT_UInt next) {
        // Index 0 stands for the start of a line or a character the font lacks; neither is kerned.
        if (!prev || !next || !FT_HAS_KERNING(f.face)) return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(f.face, prev, next, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return delta.x;
    }

    // Splits one paragraph into lines no wider than `maxWidth` (26.6 pixels, 0 = unlimited),
    // breaking after the last space that keeps the line inside, or between characters when a
    // single word is wider than the box. Spaces at a break are dropped.
    static void wrapParagraph(Face& f, const std::vector<char32_t>& para, FT_Pos maxWidth,
                              std::vector<std::vector<char32_t>>& out) {
        const size_t n = para.size();
        // A blank line still yields a row, so it keeps its height.
        if (n == 0) {
            out.emplace_back();
            return;
        }
        size_t i = 0;
        bool first = true;
        while (i < n) {
            // Spaces that open the paragraph stay as an indent. Those left over from a break are
            // skipped, and when nothing follows them no further row is made.
            if (!first) {
                while (i < n && para[i] == U' ') ++i;
                if (i == n) break;
            }
            first = false;
            FT_Pos pen = 0;
            FT_UInt prev = 0;
            size_t j = i;
            size_t lastSpace = SIZE_MAX;
            for (; j < n; ++j) {
                const Glyph& g = glyph(f, para[j]);
                const FT_Pos right = pen + kerning(f, prev, g.index) + g.advance;
                // With j > i a row takes at least one character, so the loop advances even when
                // one glyph is wider than the box. Spaces may overhang, as they are trimmed later.
                // With glyphs and spaces 10 pixels wide and a limit of 50, "ab cd ef" reaches 50
                // at d, lets the space pass and stops at e; the row is "ab cd" and the next starts
                // at e.
                if (maxWidth > 0 && j > i && para[j] != U' ' && right > maxWidth) break;
                if (para[j] == U' ') lastSpace = j;
                pen = right;
                prev = g.index;
            }
            size_t end = j;
            size_t next = j;
            // A space at the very start of the row is no use as a break, since the row before it
            // would be empty; the word is then cut at j.
            if (j < n && lastSpace != SIZE_MAX && lastSpace > i) {
                end = lastSpace;
                next = lastSpace + 1;
            }
            while (end > i && para[end - 1] == U' ') --end;
            out.emplace_back(para.begin() + static_cast<ptrdiff_t>(i), para.begin() + static_cast<ptrdiff_t>(end));
            i = next;
        }
    }

    static Line layoutLine(Face& f, const std::vector<char32_t>& chars) {
        Line line;
        line.inkLeft = INT_MAX;
        line.inkRight = INT_MIN;
        FT_Pos pen = 0;
        FT_UInt prev = 0;
        for (char32_t c : chars) {
            const Glyph& g = glyph(f, c);
            pen += kerning(f, prev, g.index);
            // Rounds to the nearest pixel, so a pen of 100 gives 2. The pen itself keeps its
            // fraction, so rounding errors do not add up along the line.
            const int x = floor26(pen + 32);
            line.glyphs.push_back({&g, x});
            if (g.width > 0 && g.height > 0) {
                line.inkLeft = std::min(line.inkLeft, x + g.left);
                line.inkRight = std::max(line.inkRight, x + g.left + g.width);
            }
            pen += g.advance;
            prev = g.index;
        }
        line.advance = ceil26(pen);
        // Without ink the starting values are still in place, and both ends become 0.
        if (line.inkLeft > line.inkRight) line.inkLeft = line.inkRight = 0;
        return line;
    }

    TextBitmap render(const std::string& text, const std::string& fontPath, float pixelSize, const Size& box,
                      TextHAlignment hAlign, TextVAlignment vAlign) {
        std::lock_guard<std::mutex> lock(mutex);
        Face* f = faceFor(fontPath, pixelSize);
        if (!f) return {};

        const FT_Size_Metrics& m = f->face->size->metrics;
        const int ascender = ceil26(m.ascender);
        // The font's own line height may be too small for its ascender and descender: 18 with an
        // ascender of 15 and a descender of -4 gives 19. Impl::lineHeight() must use the same
        // formula to agree with the rows drawn here.
        const int lineHeight = std::max({1, ceil26(m.height), ascender - floor26(m.descender)});

        const int boxW = box.width > 0 ? static_cast<int>(std::ceil(box.width)) : 0;
        const int boxH = box.height > 0 ? static_cast<int>(std::ceil(box.height)) : 0;

        std::vector<std::vector<char32_t>> rows;
        std::vector<char32_t> para;
        for (char32_t c : decodeUtf8(text)) {
            if (c == U'\n') {
                wrapParagraph(*f, para, static_cast<FT_Pos>(boxW) * 64, rows);
                para.clear();
            } else if (c == U'\t') {
                para.push_back(U' ');
            } else if (c >= 0x20 && c != 0x7F) {
                // Control characters below 0x20 are dropped, so "\r\n" breaks a line just as "\n"
                // does.
                para.push_back(c);
            }
        }
        // The text after the last newline has no newline to end it. Empty text also passes here
        // and gives one empty row, which is why noText looks at the glyphs and not at the row
        // count.
        wrapParagraph(*f, para, static_cast<FT_Pos>(boxW) * 64, rows);

        std::vector<Line> lines;
        lines.reserve(rows.size());
        int widest = 0, inkMin = 0, inkMax = 0;
        for (const auto& r : rows) {
            lines.push_back(layoutLine(*f, r));
            widest = std::max(widest, lines.back().advance);
            inkMin = std::min(inkMin, lines.back().inkLeft);
            inkMax = std::max(inkMax, lines.back().inkRight);
        }
        const bool noText = std::all_of(lines.begin(), lines.end(), [](const Line& l) { return l.glyphs.empty(); });

        // Without a box width the lines are aligned within the widest line, and the bitmap
        // grows so that ink hanging over the pen positions is kept.
        int areaX = 0, areaW = boxW, width = boxW;
        if (boxW == 0) {
            // inkMin is 0 or less, so this shifts the text right by the overhang. Ink from -2 to
            // 52 with a widest advance of 50 gives areaX 2 and width 54.
            areaX = -inkMin;
            areaW = widest;
            width = noText ? 0 : areaX + std::max(widest, inkMax);
        }
        const int blockH = static_cast<int>(lines.size()) * lineHeight;
        // Text without glyphs gives an empty bitmap, unless the box sets both sides; then a blank
        // one of that size comes back.
        const int height = boxH > 0 ? boxH : (noText ? 0 : blockH);

        TextBitmap out;
        if (width <= 0 || height <= 0) return out;
        out.width = width;
        out.height = height;
        out.alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

        int top = 0;
        // A block taller than the box gives a negative top: 40 rows of pixels in 30 start at -5
        // when centred, which cuts both ends, and at -10 at the bottom, which keeps the last
        // lines.
        if (vAlign == TextVAlignment::Center) top = (height - blockH) / 2;
        if (vAlign == TextVAlignment::Bottom) top = height - blockH;

        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            int x0 = areaX;
            if (hAlign == TextHAlignment::Center) x0 += (areaW - line.advance) / 2;
            if (hAlign == TextHAlignment::Right) x0 += areaW - line.advance;
            const int baseline = top + static_cast<int>(li) * lineHeight + ascender;
            for (const Placed& p : line.glyphs) {
                const Glyph& g = *p.glyph;
                const int gx = x0 + p.x + g.left;
                const int gy = baseline - g.top;
                // Cuts the glyph to the bitmap, so the copy below stays within both buffers. A
                // glyph at gx -3 starts with its column 3; one 10 wide at gx 95 in a width of 100
                // stops after 5 columns.
                const int xs = std::max(0, -gx), xe = std::min(g.width, width - gx);
                const int ys = std::max(0, -gy), ye = std::min(g.height, height - gy);
                for (int y = ys; y < ye; ++y) {
                    const uint8_t* src = &g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width)];
                    uint8_t* dst = &out.alpha[static_cast<size_t>(gy + y) * static_cast<size_t>(width)];
                    // Taking the larger value keeps the ink of a neighbour where glyph boxes
                    // overlap, and cannot overflow as a sum could.
                    for (int x = xs; x < xe; ++x) dst[gx + x] = std::max(dst[gx + x], src[x]);
                }
            }
        }
        return out;
    }

    // Gives at least 1 for a usable font, so 0 tells the caller that faceFor() failed.
    int lineHeight(const std::string& fontPath, float pixelSize) {
        std::lock_guard<std::mutex> lock(mutex);
        Face* f = faceFor(fontPath, pixelSize);
        if (!f) return 0;
        const FT_Size_Metrics& m = f->face->size->metrics;
        return std::max({1, ceil26(m.height), ceil26(m.ascender) - floor26(m.descender)});
    }
};

FontRenderer* FontRenderer::getInstance() {
    static FontRenderer instance;
    return &instance;
}

FontRenderer::FontRenderer() : _impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FontRenderer::~FontRenderer() = default;

TextBitmap FontRenderer::render(const std::string& text, const std::string& fontPath, float pixelSize,
                                const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return _impl->render(text, fontPath, pixelSize, dimensions, hAlign, vAlign);
}

int FontRenderer::lineHeight(const std::string& fontPath, float pixelSize) {
    return _impl->lineHeight(fontPath, pixelSize);
}

void FontRenderer::purgeCachedFaces() {
    // Waits for a render in progress, whose lines point at cached glyphs. The library stays
    // started, and the next use of a font opens its file again.
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->closeFaces();
}

}  // namespace engine
