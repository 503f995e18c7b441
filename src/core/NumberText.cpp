// Default, one-decimal, general and whole number texts.
#include "core/NumberText.h"

#include <fmt/format.h>

#include <cmath>

std::string_view NumberText::Default(float value) {
    if (value == 0.f) value = 0.f;  // no "-0"
    // Whole numbers print in full rather than in exponent form; a float is whole beyond 2^24 anyway.
    const bool whole = std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 1e15f;
    const auto r = whole ? fmt::format_to_n(buffer_, sizeof buffer_, "{:.0f}", value)
                         : fmt::format_to_n(buffer_, sizeof buffer_, "{}", value);
    return {buffer_, std::min(r.size, sizeof buffer_)};
}

std::string_view NumberText::OneDecimal(float value) {
    // Halves round away from zero (12.25 shows as 12.3), as the format "0.0" does.
    const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    auto r = fmt::format_to_n(buffer_, sizeof buffer_, "{:.1f}", rounded);
    std::string_view s(buffer_, std::min(r.size, sizeof buffer_));
    if (s == "-0.0") s.remove_prefix(1);
    return s;
}

std::string_view NumberText::General(float value) {
    if (value == 0.f) value = 0.f;
    const auto r = fmt::format_to_n(buffer_, sizeof buffer_, "{:.7G}", value);
    return {buffer_, std::min(r.size, sizeof buffer_)};
}

std::string_view NumberText::Whole(float value) {
    if (!std::isfinite(value)) return Default(value);
    return Default(static_cast<float>(std::round(static_cast<double>(value))));
}
