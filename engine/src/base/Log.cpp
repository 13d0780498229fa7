/*
 * Formats a printf-style message, prints it to stdout and keeps it in LogSink, which drops its
 * oldest line once kMaxLines are held.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace cc {

LogSink* LogSink::getInstance() {
    static LogSink sink;
    return &sink;
}

void LogSink::add(const std::string& line) {
    if (_lines.size() >= kMaxLines) _lines.erase(_lines.begin());
    _lines.push_back(line);
}

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The measuring pass uses a copy because the arguments are consumed; the extra byte holds
    // vsnprintf's NUL, which is cut off afterwards.
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        line.resize(size_t(n) + 1);
        vsnprintf(&line[0], line.size(), format, args);
        line.resize(size_t(n));
    }
    va_end(args);
    fwrite(line.data(), 1, line.size(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
    LogSink::getInstance()->add(line);
}

}  // namespace cc
