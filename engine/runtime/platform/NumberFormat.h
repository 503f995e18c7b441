// Numbers in the device's number format: the decimal mark of the user's locale (a comma in much of
// the world), with ASCII digits and no grouping. Text written here reads back here whatever the
// locale, and text written under the other decimal mark reads back too, so a device whose locale
// changed between two runs still finds its numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

class NumberFormat {
public:
    // '.' or ',': from the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG) when the system
    // knows it, else '.'; or the override.
    static char DecimalSeparator();
    // Pretends to be a device of this decimal mark (tests; nullopt goes back to the device's).
    static void OverrideDecimalSeparator(std::optional<char> separator);

    // The general format with up to `significantDigits` digits: no trailing zeros, an exponent only
    // for very small or large magnitudes ("0.5", "1", "0.3333333", "1e-05"; "0,5" with a comma).
    static std::string General(float value, int significantDigits = 7);
    // A finite number in the general format, with either decimal mark; nothing else may surround
    // it. nullopt for anything else (empty text, words, "inf", "nan", "1.2.3").
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace rt
