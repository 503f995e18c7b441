// The runtime log over spdlog.
#include "runtime/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace rt {
namespace {

// Hands each logged line to the registered captures as it was written, then prints an escaped copy
// to stderr through a spdlog logger made on first use. A LogCapture puts itself on this shared
// list when constructed and takes itself off when destroyed, so Write reaches captures that still
// exist. The quiet flag silences the console half alone.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool g_quiet = false;

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_st("quendral");
        l->set_pattern("%^[%l]%$ %v");
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // The sound bank is made on a worker thread, and logs what it finds wrong as it goes.
    static std::mutex mutex;
    // Held over both deliveries, so captures and console receive lines from several threads in the
    // same order.
    const std::lock_guard lock(mutex);
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(line)});
    if (g_quiet) return;
    const std::string shown = Printable(line);
    // The text goes in as an argument to "{}", so braces inside a line are not read as a format.
    if (level == LogLevel::Error)
        Console().error("{}", shown);
    else
        Console().info("{}", shown);
}

std::string Log::Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Newlines and tabs count too: byte 0x0a comes out as the four characters \x0a, which
        // keeps one logged line on one terminal line.
        if (c < 0x20 || c == 0x7f) {
            escape(c);
        } else if (c == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
            escape(c);
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Found by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text == text; }));
}

int LogCapture::CountErrors(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == LogLevel::Error && l.text == text;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace rt
