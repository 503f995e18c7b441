// Reading saved values by the rules of their keys: every key of the saved state has a kind and the
// values it may hold (lives 0 to 3, gold finite and at most 9999999, prices at least 1, levels within
// their range, texts of a bounded length). Readers of saved state read through these functions, so a
// value that another program, a damaged file or an older build left out of range never reaches play.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace StoredValues {

enum class Kind { Int, Float, Text };

struct Rule {
    std::string_view key;  // the whole key, or its start for a family of keys ("OWNS_HAT_")
    bool prefix = false;
    Kind kind = Kind::Int;
    double min = 0.0;  // numbers: the closed range of sound values
    double max = 0.0;
    std::size_t maxLength = 0;  // texts: the longest sound value, in bytes
};

// The rule of a key, or nullptr for a key the saved state does not know.
const Rule* RuleFor(std::string_view key);

// The stored value, or `def` when the key is absent. A value out of its key's range is repaired to
// the nearest sound one (NaN to the lowest), a text cut to its longest length at a character
// boundary, and a value of another kind replaced by `def` (brought within range): the repair is
// stored and logged once, since the next read finds it sound. Keys without a rule read unchecked.
int GetInt(std::string_view key, int def = 0);
float GetFloat(std::string_view key, float def = 0.f);
std::string GetString(std::string_view key, std::string_view def = "");

}  // namespace StoredValues
