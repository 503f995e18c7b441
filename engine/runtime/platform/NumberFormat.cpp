// The device's number format.
#include "runtime/platform/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <stdexcept>

namespace rt {
namespace {

std::optional<char>& Override() {
    static std::optional<char> separator;
    return separator;
}

char FromEnvironment() {
    try {
        // The user's locale as the environment names it; a locale the system lacks throws.
        const std::locale user("");
        return std::use_facet<std::numpunct<char>>(user).decimal_point() == ',' ? ',' : '.';
    } catch (const std::runtime_error&) {
        return '.';
    }
}

}  // namespace

char NumberFormat::DecimalSeparator() {
    if (Override()) return *Override();
    static const char device = FromEnvironment();
    return device;
}

void NumberFormat::OverrideDecimalSeparator(std::optional<char> separator) { Override() = separator; }

std::string NumberFormat::General(float value, int significantDigits) {
    if (value == 0.f) value = 0.f;  // no "-0"
    std::string s = fmt::format("{:.{}g}", value, std::clamp(significantDigits, 1, 9));
    if (const char mark = DecimalSeparator(); mark != '.') std::replace(s.begin(), s.end(), '.', mark);
    return s;
}

std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
    // Longer than any number this format writes: refused before it is copied.
    constexpr size_t kMaxLength = 48;
    if (text.empty() || text.size() > kMaxLength) return std::nullopt;
    char buffer[kMaxLength];
    std::transform(text.begin(), text.end(), buffer, [](char c) { return c == ',' ? '.' : c; });
    float value = 0.f;
    const char* end = buffer + text.size();
    const auto [stop, error] = std::from_chars(buffer, end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace rt
