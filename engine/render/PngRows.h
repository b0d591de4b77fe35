#pragma once

#include <cstddef>
#include <cstdint>

// Undoing a PNG row's filter, a pixel at a time: `in` holds the filtered row (`inBpp` 3 or 4
// bytes a pixel), `prior` the row above as RGBA (zeros for the first row), and `out` gets the
// row as RGBA (opaque alpha when `inBpp` is 3). `out` may overlap `in` as long as no output
// pixel lies past the input bytes still to be read: each pixel is read whole before it is
// written. A three-byte row is read one byte past its last pixel. False for a filter type the
// format does not have.
namespace engine::pngRows {

// The fastest this machine has.
bool unfilter(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width);

// The plain version, for machines without the vector one (and for checking it).
bool unfilterPortable(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out,
                      uint32_t width);

#ifdef __SSE2__
// A pixel's channels side by side in one vector register.
bool unfilterVector(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out,
                    uint32_t width);
#endif

}  // namespace engine::pngRows
