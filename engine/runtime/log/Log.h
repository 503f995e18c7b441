// The runtime log: plain and error lines, to stderr through spdlog, and capturable in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Info, Error };

namespace Log {

void Info(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Silences the console (benchmarks, noisy tests); captures still see every line.
void SetQuiet(bool quiet);

// `text` with every control character (C0, DEL and the UTF-8 encoded C1 range) written as \xNN, so
// that text from outside (a typed name, a file, a server) echoed to a terminal cannot steer it or
// forge a line. The console gets every log line this way; captures see lines as they were logged.
std::string Printable(std::string_view text);

}  // namespace Log

// Collects every line logged while it lives; nests (the innermost and all outer captures see lines).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // Number of lines equal to `text` (exact), optionally of one level.
    int Count(std::string_view text) const;
    int CountErrors(std::string_view text) const;
    // Whether any line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace rt
