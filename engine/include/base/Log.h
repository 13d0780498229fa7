// The engine log: each message is one line on standard output, and is also kept
// in a sink that tests can read and clear.
#pragma once
#include <string>
#include <vector>

namespace cc {

void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

class LogSink {
public:
    static LogSink* getInstance();
    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }
    void add(const std::string& line);
    // Lines beyond this count drop the oldest, so a chatty game cannot grow it without bound.
    static constexpr size_t kMaxLines = 100000;

private:
    std::vector<std::string> _lines;
};

}  // namespace cc
