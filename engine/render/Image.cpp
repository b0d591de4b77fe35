/*
 * Turns PNG and JPEG bytes into RGBA pixels and back through libpng and libjpeg. Image::decode
 * picks the codec by signature, lets a Decoded check the size and supply row pointers, and fills
 * the image's fields only after success, so a failed load leaves the earlier picture in place. The
 * two JPEG entry points that bypass an Image share decodeJpegOfSize and differ in where the rows
 * go: the caller's memory or a callback. A codec error travels as a message in DecodeState or
 * EncodeState plus a longjmp, and the function that owns the state logs it.
 */
#include "render/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/PixelBuffer.h"
#include "render/PngQuickRead.h"

namespace engine {
namespace {

// Pictures larger than this are refused before any pixel memory is taken, so that a corrupt
// header cannot ask for gigabytes. A camera photo is far below it.
constexpr uint32_t kMaxSide = 16384;
// At 4 bytes a pixel this is 256 MiB. 8192 × 8192 just fits, while 16384 × 16384 passes the side
// limit but is four times over this one.
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

// The decoders report errors by jumping out of the codec (libpng and libjpeg cannot unwind
// C++). Everything that must survive the jump lives in these plain structs owned by the
// caller, and the functions that call setjmp hold no object with a destructor.
struct DecodeState {
    // Borrowed from the caller, who keeps the bytes alive for the whole decode. Only the PNG path
    // advances `pos`; libjpeg tracks its own position.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[JMSG_LENGTH_MAX + 64] = {};
    // Usable only while the function that called setjmp on it is still running, so each codec call
    // that can fail is made below that function.
    std::jmp_buf jump;
};

// The result of a decode together with its destination: its own `pixels`, the caller's `target`,
// or a small band emptied into `rowSink`. The sink wins if both of the latter are set.
struct Decoded {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
    PixelBuffer<uint8_t> pixels;  // every row is written by the decoder
    std::vector<uint8_t*> rows;

    bool headerOnly = false;  // stop once the size and layout are known

    // Records the size only when it is acceptable. 16384 × 4096 is exactly kMaxPixels and passes;
    // 16384 × 4097 is refused.
    bool accept(uint32_t w, uint32_t h, DecodeState* st) {
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || uint64_t(w) * h > kMaxPixels) {
            std::snprintf(st->message, sizeof st->message, "unsupported size %ux%u", w, h);
            return false;
        }
        width = w;
        height = h;
        return true;
    }

    // Rows into memory of the caller's, when set: exactly width × height, rows of width × 4.
    uint8_t* target = nullptr;
    // The size the caller's memory or sink was prepared for. A picture of another size is refused
    // before row pointers are made, so the decoder cannot write beyond the target.
    uint32_t targetWidth = 0, targetHeight = 0;
    // Or, when set, a few rows at a time through this band, each handed to the sink.
    const std::function<void(const uint8_t* rgba, int y)>* rowSink = nullptr;
    // A picture 4000 pixels wide needs a band of 4000 × 4 × 16 = 256,000 bytes, whatever its
    // height.
    static constexpr uint32_t kBandRows = 16;
    PixelBuffer<uint8_t> band;

    bool allocate(uint32_t w, uint32_t h, DecodeState* st) {
        if (!accept(w, h, st)) return false;
        uint8_t* base = target;
        if ((target || rowSink) && (w != targetWidth || h != targetHeight)) {
            std::snprintf(st->message, sizeof st->message, "its size changed while it was read");
            return false;
        }
        if (rowSink) {
            band.resize(size_t(w) * 4 * kBandRows);
            // Only kBandRows pointers exist in this mode, so the reading loop must start from
            // rows[0] on every call instead of indexing by picture row.
            rows.resize(kBandRows);
            for (uint32_t y = 0; y < kBandRows; ++y) rows[y] = band.data() + size_t(y) * w * 4;
            return true;
        }
        if (!base) {
            pixels.resize(size_t(w) * h * 4);
            base = pixels.data();
        }
        rows.resize(h);
        // Rows are packed without padding: at a width of 100, rows[2] starts at byte 800.
        for (uint32_t y = 0; y < h; ++y) rows[y] = base + size_t(y) * w * 4;
        return true;
    }
};

// libpng does not allow this callback to return, so it ends in a jump to the setjmp in
// decodePngRows.
void pngError(png_structp png, png_const_charp message) {
    auto* st = static_cast<DecodeState*>(png_get_error_ptr(png));
    std::snprintf(st->message, sizeof st->message, "%s", message ? message : "PNG error");
    std::longjmp(st->jump, 1);
}

// Replaces libpng's default handler, which prints to stderr. A picture that only causes warnings
// still loads.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* st = static_cast<DecodeState*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to `pos`, so a huge length cannot overflow the
    // sum. png_error does not return, so the copy below is never reached with too few bytes.
    if (length > st->size - st->pos) png_error(png, "unexpected end of file");
    std::memcpy(out, st->data + st->pos, length);
    st->pos += length;
}

// Returns false both after a jump and after a refused size, with the message set either way.
// Nothing but the return runs after a jump, so no local has to be volatile.
bool decodePngRows(png_structp png, png_infop info, DecodeState* st, Decoded* out) {
    if (setjmp(st->jump)) return false;
    png_set_read_fn(png, st, pngRead);
    // Makes libpng itself reject an oversized side while reading the header; the limit on total
    // pixels is left to Decoded::accept.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Transparency can also come from a tRNS chunk: a palette PNG has no alpha bit in its colour
    // type but counts as having alpha when it carries one.
    out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    // Every colour type and depth ends as 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Spreads the short grey values over the full range, so that a 1-bit white becomes 255 and not
    // 1.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pictures without transparency get an opaque fourth byte. A 16-bit grey pixel thus goes from
    // 2 bytes to 1, then to 3 as RGB, then to 4.
    if (!out->hasAlpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Has to precede png_read_update_info, which settles the row layout from the transformations
    // requested so far.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers are spaced for 4 bytes a pixel, so any wider layout would run into the next
    // row.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unsupported pixel layout");

    // Size and transparency are both known by now, so a header request ends before any pixel
    // memory is taken.
    if (out->headerOnly) return out->accept(w, h, st);
    if (!out->allocate(w, h, st)) return false;
    png_read_image(png, out->rows.data());
    // Reads the chunks after the pixels too, so a file cut off behind its image data still fails.
    png_read_end(png, nullptr);
    return true;
}

// Creates and destroys the libpng structs outside the function that calls setjmp, so they are
// released after a normal return and after a jump alike.
bool decodePng(DecodeState* st, Decoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, st, pngError, pngWarning);
    if (!png) {
        std::snprintf(st->message, sizeof st->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    bool ok = info && decodePngRows(png, info, st, out);
    // Written only when the info struct is missing; otherwise the message already holds the
    // decoder's reason.
    if (!info) std::snprintf(st->message, sizeof st->message, "out of memory");
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

// libjpeg's error handler, for reading or writing: the codec's message goes into the state and
// control jumps back to the state's setjmp.
template <class State>
struct JpegErrors {
    // Must stay the first member: libjpeg only knows a pointer to this part, and jpegFail casts it
    // back to the whole struct.
    jpeg_error_mgr mgr;
    State* state;
};

// The text is formatted before the jump because it is built from fields of `cinfo`, which the
// caller destroys afterwards.
template <class State>
[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors<State>*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(errors->state->message, sizeof errors->state->message, "%s", text);
    std::longjmp(errors->state->jump, 1);
}

// libjpeg reports damaged data (a file cut short included) as a warning and goes on with
// grey filler; a photo that is not all there counts as unreadable.
void jpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; zero and above are trace messages, which are dropped.
    if (level < 0) jpegFail<DecodeState>(cinfo);
}

bool decodeJpegRows(jpeg_decompress_struct* cinfo, DecodeState* st, Decoded* out) {
    // Set before the decompressor is created, since creating it can already report an error.
    if (setjmp(st->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, st->data, static_cast<unsigned long>(st->size));
    jpeg_read_header(cinfo, TRUE);
    // Texture memory takes 0xAARRGGBB words; an Image, RGBA bytes.
    const J_COLOR_SPACE words = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    // Must follow jpeg_read_header, which picks a default, and precede jpeg_start_decompress. On a
    // little-endian machine the word 0xFF102030 lies in memory as 30 20 10 FF, hence BGRA order
    // for words.
    cinfo->out_color_space = out->target ? words : JCS_EXT_RGBA;
    if (out->headerOnly) return out->accept(cinfo->image_width, cinfo->image_height, st);
    if (!out->allocate(cinfo->image_width, cinfo->image_height, st)) return false;
    jpeg_start_decompress(cinfo);
    // The rows were laid out from the header's size at 4 bytes a pixel, so the real output is
    // compared with that before anything is written.
    if (cinfo->output_width != out->width || cinfo->output_height != out->height || cinfo->output_components != 4) {
        std::snprintf(st->message, sizeof st->message, "unsupported JPEG layout");
        return false;
    }
    // libjpeg may deliver fewer rows than asked for, so progress is taken from output_scanline and
    // not assumed.
    while (cinfo->output_scanline < cinfo->output_height) {
        if (out->rowSink) {
            // Saved before the read, which advances output_scanline. With `first` 32 and 5 rows
            // read, band rows 0 to 4 go out as y 32 to 36.
            const JDIMENSION first = cinfo->output_scanline;
            const JDIMENSION read = jpeg_read_scanlines(cinfo, out->rows.data(), Decoded::kBandRows);
            for (JDIMENSION k = 0; k < read; ++k) (*out->rowSink)(out->rows[k], int(first + k));
        } else {
            jpeg_read_scanlines(cinfo, out->rows.data() + cinfo->output_scanline,
                                cinfo->output_height - cinfo->output_scanline);
        }
    }
    // Reads on to the end marker; running out of data before it raises a warning, which
    // jpegMessage turns into a failure.
    jpeg_finish_decompress(cinfo);
    return true;
}

bool decodeJpeg(DecodeState* st, Decoded* out) {
    jpeg_decompress_struct cinfo;
    JpegErrors<DecodeState> errors;
    // Fills in every default handler, so the replacements must come after it. The default
    // error_exit would end the process.
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail<DecodeState>;
    errors.mgr.emit_message = jpegMessage;
    errors.state = st;
    bool ok = decodeJpegRows(&cinfo, st, out);
    jpeg_destroy_decompress(&cinfo);
    out->hasAlpha = false;
    return ok;
}

// The common kind of PNG through the quick reader; false leaves `out` as it was.
bool decodeCommonPng(const uint8_t* data, size_t size, Decoded* out) {
    PngQuickRead quick;
    // This path does not go through Decoded::allocate, so the reader is handed the same limits
    // directly.
    if (!quick.read(data, size, kMaxSide, kMaxPixels, &out->pixels)) return false;
    out->width = quick.width;
    out->height = quick.height;
    out->hasAlpha = quick.hasAlpha;
    return true;
}

// The length is tested first because png_sig_cmp looks at all 8 bytes.
bool isPng(const uint8_t* data, size_t length) { return length >= 8 && png_sig_cmp(data, 0, 8) == 0; }
bool isJpeg(const uint8_t* data, size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The output buffer sits beside the message so that encodeJPEG can reach it after encodeJpegRows
// has returned. It starts as null, which tells jpeg_mem_dest to allocate one.
struct EncodeState {
    char message[JMSG_LENGTH_MAX + 64] = {};
    std::jmp_buf jump;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Drops warnings and trace messages; real errors arrive through error_exit instead.
void jpegEncodeMessage(j_common_ptr, int) {}

bool encodeJpegRows(jpeg_compress_struct* cinfo, EncodeState* st, const uint8_t* rgba, int width, int height,
                    int quality) {
    if (setjmp(st->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &st->buffer, &st->size);
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
    // Needs in_color_space to be set already, because the file's colour space is derived from it.
    // It also resets the quantisation tables, so the quality is applied afterwards.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg's row type is not const, but the compressor only reads the pixels.
        JSAMPROW row = const_cast<uint8_t*>(rgba) + size_t(cinfo->next_scanline) * size_t(width) * 4;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Flushes the last bytes and stores the final buffer and size in the state, which must not be
    // used as output before this.
    jpeg_finish_compress(cinfo);
    return true;
}

// "shots/Photo.JPG" gives ".jpg". "v1.2/photo" gives an empty string, since its last dot belongs
// to a folder.
std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes of
    // non-ASCII names can have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Appends to `out`, which may hold part of the file after a read error. `reason` is set only on
// failure.
bool readWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* reason) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *reason = std::strerror(errno);
        return false;
    }
    uint8_t buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    // fread returns 0 at the end of the file and on an error alike, so the stream is asked which
    // it was before it is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) *reason = "read error";
    return !failed;
}

}  // namespace

Image* Image::createWithImageFile(const std::string& path) {
    auto* image = new Image;
    if (image->initWithImageFile(path)) {
        image->autorelease();
        return image;
    }
    // A failed image has not been handed to autorelease yet, so it is deleted directly.
    delete image;
    return nullptr;
}

// Messages use the name as the caller gave it. `fullPath` is filled before the file is opened, so
// it is set even when reading then fails.
bool Image::readImageFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* fullPath) {
    FileUtils* files = FileUtils::getInstance();
    // Asked first so that a missing file gives our one line, not the lookup's as well.
    if (!files->isFileExist(path)) {
        log("Image: cannot load \"%s\": file not found", path.c_str());
        return false;
    }
    *fullPath = files->fullPathForFilename(path);
    std::string reason;
    if (!readWholeFile(*fullPath, bytes, &reason)) {
        log("Image: cannot load \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string fullPath;
    if (!readImageFile(path, &bytes, &fullPath)) return false;
    if (!decode(bytes.data(), bytes.size(), path, false)) return false;
    // Has to come after decode, which clears the path.
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    return decode(data, length, "<memory>", false);
}

bool Image::initWithImageData(const uint8_t* data, size_t length, const std::string& nameForLog) {
    return decode(data, length, nameForLog, false);
}

bool Image::isJpegData(const uint8_t* data, size_t length) { return isJpeg(data, length); }

namespace {

bool decodeJpegOfSize(const uint8_t* data, size_t length, const std::string& nameForLog, int width, int height,
                      Decoded* decoded) {
    DecodeState state;
    state.data = data;
    state.size = length;
    // A negative side becomes 0 instead of wrapping to a huge unsigned number, and no accepted
    // picture has a side of 0.
    decoded->targetWidth = uint32_t(std::max(width, 0));
    decoded->targetHeight = uint32_t(std::max(height, 0));
    if (!isJpeg(data, length)) std::snprintf(state.message, sizeof state.message, "not a JPEG file");
    else if (decodeJpeg(&state, decoded)) return true;
    log("Image: cannot load \"%s\": JPEG: %s", nameForLog.c_str(), state.message);
    return false;
}

}  // namespace

bool Image::decodeJpegInto(const uint8_t* data, size_t length, const std::string& nameForLog, int width, int height,
                           uint32_t* words) {
    Decoded decoded;
    // `words` must have room for width × height entries. Setting the target also selects word byte
    // order in the decoder.
    decoded.target = reinterpret_cast<uint8_t*>(words);
    return decodeJpegOfSize(data, length, nameForLog, width, height, &decoded);
}

// The sink runs on the calling thread during the decode. The row it gets lies in a band that is
// overwritten by later rows, so it must copy whatever it wants to keep.
bool Image::decodeJpegRows(const uint8_t* data, size_t length, const std::string& nameForLog, int width, int height,
                           const std::function<void(const uint8_t* rgba, int y)>& row) {
    Decoded decoded;
    decoded.rowSink = &row;
    return decodeJpegOfSize(data, length, nameForLog, width, height, &decoded);
}

// On success this also drops any pixels `header` held before, because the empty buffer of the
// header-only decode replaces them.
bool Image::readHeader(const uint8_t* data, size_t length, const std::string& nameForLog, Image* header) {
    return header->decode(data, length, nameForLog, true);
}

bool Image::decode(const uint8_t* data, size_t length, const std::string& nameForLog, bool headerOnly) {
    DecodeState state;
    state.data = data;
    // A null pointer counts as no data, whatever length came with it.
    state.size = data ? length : 0;
    Decoded decoded;
    decoded.headerOnly = headerOnly;
    Format format = Format::Unknown;
    bool ok = false;
    if (state.size == 0) {
        std::snprintf(state.message, sizeof state.message, "empty file");
    } else if (isPng(data, length)) {
        format = Format::PNG;
        // When the quick reader declines, libpng decodes from the first byte and supplies any
        // error message. Header requests skip the quick reader, as it decodes pixels.
        ok = (!headerOnly && decodeCommonPng(data, length, &decoded)) || decodePng(&state, &decoded);
    } else if (isJpeg(data, length)) {
        format = Format::JPEG;
        ok = decodeJpeg(&state, &decoded);
    } else {
        std::snprintf(state.message, sizeof state.message, "not a PNG or JPEG file");
    }
    if (!ok) {
        const char* kind = format == Format::PNG ? "PNG: " : format == Format::JPEG ? "JPEG: " : "";
        log("Image: cannot load \"%s\": %s%s", nameForLog.c_str(), kind, state.message);
        return false;
    }
    _width = int(decoded.width);
    _height = int(decoded.height);
    _hasAlpha = decoded.hasAlpha;
    _format = format;
    _pixels = std::move(decoded.pixels);
    _filePath.clear();
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha) {
    // The signs are tested before the casts, which would turn a negative side into a large
    // unsigned value.
    if (!rgba || width <= 0 || height <= 0 || uint32_t(width) > kMaxSide || uint32_t(height) > kMaxSide) {
        log("Image: cannot make a %dx%d image from raw data", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _hasAlpha = hasAlpha;
    _format = Format::Raw;
    // Sized before the copy, whose length is read back from the buffer: 10 × 5 pixels make 200
    // bytes.
    _pixels.resize(size_t(width) * size_t(height) * 4);
    std::memcpy(_pixels.data(), rgba, _pixels.size());
    _filePath.clear();
    return true;
}

std::vector<uint8_t> Image::encodePNG(bool withAlpha, const std::string& nameForLog, bool smallest) const {
    if (_pixels.empty()) {
        log("Image: cannot save \"%s\": empty image", nameForLog.c_str());
        return {};
    }
    PixelBuffer<uint8_t> rgb;
    const uint8_t* source = _pixels.data();
    if (!withAlpha) {
        rgb.resize(size_t(_width) * _height * 3);
        // Alpha is dropped and not blended, so transparent pixels show their stored colour. Pixel
        // 2 moves from bytes 8–10 to bytes 6–8.
        for (size_t i = 0, n = size_t(_width) * _height; i < n; ++i) std::memcpy(&rgb[i * 3], &_pixels[i * 4], 3);
        source = rgb.data();
    }
    png_image image;
    // libpng's simplified interface expects a zeroed struct with its version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(_width);
    image.height = png_uint_32(_height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.flags = smallest ? 0 : PNG_IMAGE_FLAG_FAST;
    // Compressed once, into room for the largest outcome; only what is written of it is touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    PixelBuffer<uint8_t> room(size);
    std::vector<uint8_t> out;
    // `size` carries the capacity in and the number of bytes written out. The stride of 0 means
    // tightly packed rows.
    if (png_image_write_to_memory(&image, room.data(), &size, 0, source, 0, nullptr))
        out.assign(room.data(), room.data() + size);
    if (out.empty()) log("Image: cannot save \"%s\": PNG: %s", nameForLog.c_str(), image.message);
    png_image_free(&image);
    return out;
}

std::vector<uint8_t> Image::encodeJPEG(int quality, const std::string& nameForLog) const {
    if (_pixels.empty()) {
        log("Image: cannot save \"%s\": empty image", nameForLog.c_str());
        return {};
    }
    EncodeState state;
    jpeg_compress_struct cinfo;
    JpegErrors<EncodeState> errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail<EncodeState>;
    errors.mgr.emit_message = jpegEncodeMessage;
    errors.state = &state;
    // Out-of-range qualities are pulled in: 0 becomes 1 and 250 becomes 100.
    bool ok = encodeJpegRows(&cinfo, &state, _pixels.data(), _width, _height, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out;
    if (ok && state.buffer) out.assign(state.buffer, state.buffer + state.size);
    // jpeg_mem_dest allocates with malloc, so the buffer is released with free.
    std::free(state.buffer);
    if (out.empty()) log("Image: cannot save \"%s\": JPEG: %s", nameForLog.c_str(), state.message);
    return out;
}

bool Image::saveToFile(const std::string& path, bool isRGBA, bool smallest) const {
    std::string ext = lowerExtension(path);
    std::vector<uint8_t> bytes;
    if (ext == ".png") {
        // Alpha is stored only if it is both wanted and present, so an opaque picture becomes an
        // RGB file even with `isRGBA` set.
        bytes = encodePNG(isRGBA && _hasAlpha, path, smallest);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        bytes = encodeJPEG(90, path);
    } else {
        log("Image: cannot save \"%s\": unknown file extension", path.c_str());
        return false;
    }
    // The encoder has already logged the reason.
    if (bytes.empty()) return false;
    return FileUtils::getInstance()->writeDataToFile(bytes, path);
}

}  // namespace engine
