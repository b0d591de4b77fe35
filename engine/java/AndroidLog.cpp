/*
 * Formats a device-style log line in two passes, one to measure and one to write, and hands the
 * text to the engine's log.
 */
#include "java/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Log.h"

int __android_log_print(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up its va_list, so it runs on a copy and leaves args for the writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    // Values from 0 to 2 become Verbose and 6 and above become Error; 3 to 5 are cast, which
    // relies on both enums sharing those numbers.
    engine::LogPriority level = priority >= ANDROID_LOG_ERROR  ? engine::LogPriority::Error
                                : priority <= ANDROID_LOG_VERBOSE ? engine::LogPriority::Verbose
                                                                  : static_cast<engine::LogPriority>(priority);
    engine::logPrint(level, tag, "%s", text.c_str());
    return n;
}
