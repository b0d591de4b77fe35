#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/PixelBuffer.h"

namespace engine {

// A decoded picture in memory: RGBA8888, straight (not premultiplied) alpha, rows top first.
// PNG (any colour type and depth) and JPEG are read; PNG with or without alpha and JPEG are
// written. A file that cannot be read fails with one log line naming it and the reason.
// Decoding and saving touch no shared state, so any thread may do them.
class Image : public Ref {
public:
    enum class Format { Unknown, PNG, JPEG, Raw };

    Image() = default;

    // Autoreleased image of the file, or nullptr when it cannot be read.
    static Image* createWithImageFile(const std::string& path);

    // An asset name (resolved along the search paths) or an absolute path.
    bool initWithImageFile(const std::string& path);
    // An encoded PNG or JPEG in memory, told apart by its signature.
    bool initWithImageData(const uint8_t* data, size_t length);
    // The same, failures logged under `nameForLog`.
    bool initWithImageData(const uint8_t* data, size_t length, const std::string& nameForLog);
    // Reads only the header of an encoded PNG or JPEG into `header`: its size, format and
    // whether it has alpha, but no pixels. A header that cannot be read fails with the line
    // a full decode would log.
    static bool readHeader(const uint8_t* data, size_t length, const std::string& nameForLog, Image* header);
    // True when the bytes start as a JPEG does.
    static bool isJpegData(const uint8_t* data, size_t length);
    // Decodes an encoded JPEG of `width` × `height` straight into texture memory: rows of
    // 0xAARRGGBB words, opaque (so premultiplied as they are). A file that cannot be read (or
    // is another size) fails with the one line a full decode would log; the words then hold
    // anything.
    static bool decodeJpegInto(const uint8_t* data, size_t length, const std::string& nameForLog, int width,
                               int height, uint32_t* words);
    // The same, handing each RGBA row to `row` top first (a few rows are decoded at a time, so
    // no picture-sized memory is taken); rows already handed stay handed when it fails.
    static bool decodeJpegRows(const uint8_t* data, size_t length, const std::string& nameForLog, int width, int height,
                               const std::function<void(const uint8_t* rgba, int y)>& row);
    // The bytes of a picture file (an asset name or an absolute path) and its full path; one
    // log line, as initWithImageFile logs, when it is missing or unreadable.
    static bool readImageFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* fullPath);
    // `width` × `height` RGBA8888 pixels, rows top first; copied.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha = true);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // width × height × 4 bytes, or nullptr while the image is empty.
    const uint8_t* getData() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    uint8_t* getData() { return _pixels.empty() ? nullptr : _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }
    // False for JPEGs and PNGs without an alpha channel or transparency chunk.
    bool hasAlpha() const { return _hasAlpha; }
    Format getFormat() const { return _format; }
    // The path the image was read from; empty for images made in memory.
    const std::string& getFilePath() const { return _filePath; }

    // Writes the image by the file's extension: ".png" with alpha (when `isRGBA` and the image
    // has alpha) or without, ".jpg" / ".jpeg" as JPEG (never alpha). The file is written under
    // a temporary name in the same folder and renamed, so it is never seen half written.
    // A PNG is written fast unless `smallest` (see encodePNG).
    bool saveToFile(const std::string& path, bool isRGBA = true, bool smallest = false) const;

    // Encoders behind saveToFile; empty on failure (with one log line naming `nameForLog`).
    // The game saves its photos and snapshots between two frames, so a PNG is compressed for
    // speed: about a quarter of the time for a file 10–30% larger. `smallest` compresses hard,
    // for pictures that ship with the game.
    std::vector<uint8_t> encodePNG(bool withAlpha, const std::string& nameForLog, bool smallest = false) const;
    std::vector<uint8_t> encodeJPEG(int quality, const std::string& nameForLog) const;

private:
    bool decode(const uint8_t* data, size_t length, const std::string& nameForLog, bool headerOnly);

    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    Format _format = Format::Unknown;
    PixelBuffer<uint8_t> _pixels;
    std::string _filePath;
};

}  // namespace engine
