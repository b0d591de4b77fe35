/*
 * Keeps the trace file behind one mutex, so a line and its newline go out together whichever
 * thread writes them.
 */
#include "Trace.h"

namespace host {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "w");
    return _file != nullptr;
}

void Trace::close() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_file) std::fclose(_file);
    _file = nullptr;
}

bool Trace::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _file != nullptr;
}

std::string Trace::format(double gameSeconds, const char* kind, const std::string& text) {
    char head[48];
    // The buffer limits only the prefix; text is appended outside it, so its length is free. 12.35
    // with "screen" gives "   12.350  screen  ".
    std::snprintf(head, sizeof head, "%9.3f  %-6s  ", gameSeconds, kind);
    return head + text;
}

void Trace::write(double gameSeconds, const char* kind, const std::string& text) {
    std::string line = format(gameSeconds, kind, text);
    std::lock_guard<std::mutex> lock(_mutex);
    // Without an open file, the line is dropped silently.
    if (!_file) return;
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

}  // namespace host
