#pragma once

#include <string>
#include <string_view>

namespace engine {

// Java strings are UTF-16 inside the VM and cross JNI as "modified UTF-8": U+0000 is written as
// two bytes and a character outside the basic plane as its two surrogates, three bytes each.
// Decoding is lenient: ordinary four-byte UTF-8 is accepted too, a malformed byte becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
std::string modifiedUtf8FromUtf16(std::u16string_view text);
// Ordinary UTF-8, surrogate pairs joined; a lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);
size_t modifiedUtf8Length(std::u16string_view text);

inline std::string utf8FromModifiedUtf8(std::string_view modified) {
    return utf8FromUtf16(utf16FromUtf8(modified));
}
inline std::string modifiedUtf8FromUtf8(std::string_view utf8) {
    return modifiedUtf8FromUtf16(utf16FromUtf8(utf8));
}

}  // namespace engine
