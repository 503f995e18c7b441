// Numbers as the read-outs show them, formatted into a buffer of its own so that a label refreshed
// every frame allocates nothing.
#pragma once

#include <string_view>

class NumberText {
public:
    // The default decimal text: a whole number without a decimal point ("12"), a fraction with the
    // digits it needs ("5.6").
    std::string_view Default(float value);
    // Fixed with one decimal, the format "0.0" ("3.0", "12.5"; halves away from zero).
    std::string_view OneDecimal(float value);
    // The general format: at most seven significant digits, trailing zeros dropped, no thousands
    // separators ("100", "1082.432", "1.234568E+07").
    std::string_view General(float value);
    // Rounded to a whole number, halves away from zero (the format "0").
    std::string_view Whole(float value);

private:
    char buffer_[64] = {};
};
