// Parsing of parametric asset names.
#include "runtime/render/AssetRecipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace rt {
namespace {

// Turns text such as "slab(inner=2, arc=40)" into a kind and a list of key and value strings,
// which stay text until a typed lookup converts them. Parse refuses text of the wrong form with a
// message. The lookups do not stop the caller: on a bad value they return the fallback and record
// the problem in error_, as AllowOnly does for unknown keys. A caller can therefore read all its
// parameters first and check error() once at the end.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Kinds and keys must pass this; values need not, which is how the '#' of a colour gets through.
bool IsWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) about "'" + std::string(...) at -O2.
std::string Quoted(std::string_view s) {
    std::string q = "'";
    q += s;
    q += '\'';
    return q;
}

// The whole text must be used up: "6px" stops at 'p' and is refused. from_chars ignores the locale
// but does accept "inf" and "nan", so isfinite turns those away.
std::optional<float> ParseNumber(std::string_view s) {
    float v = 0.f;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> AssetRecipe::ParseColor(std::string_view s) {
    if (s.size() < 2 || s[0] != '#') return std::nullopt;
    s.remove_prefix(1);
    // Checked before any arithmetic, since Hex gives -1 for other characters.
    for (char c : s)
        if (Hex(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return static_cast<float>(Hex(s[i]) * 16 + Hex(s[i + 1])) / 255.f; };
    // Times 17 doubles the digit, so #rgb matches #rrggbb: 'a' gives 10 * 17 = 170, the same as
    // "aa".
    auto single = [&](size_t i) { return static_cast<float>(Hex(s[i]) * 17) / 255.f; };
    if (s.size() == 3) return Color(single(0), single(1), single(2), 1.f);
    if (s.size() == 4) return Color(single(0), single(1), single(2), single(3));
    if (s.size() == 6) return Color(pair(0), pair(2), pair(4), 1.f);
    if (s.size() == 8) return Color(pair(0), pair(2), pair(4), pair(6));
    return std::nullopt;
}

std::optional<AssetRecipe> AssetRecipe::Parse(std::string_view text, std::string& error) {
    const std::string_view all = Trim(text);
    AssetRecipe recipe;
    const size_t open = all.find('(');
    if (open == std::string_view::npos) {
        if (!IsWord(all)) {
            error = Quoted(text) + " is not an asset name";
            return std::nullopt;
        }
        recipe.kind_ = std::string(all);
        return recipe;
    }
    // The '(' found above means the text is not empty, so back() is valid.
    if (all.back() != ')') {
        error = Quoted(text) + ": missing ')'";
        return std::nullopt;
    }
    const std::string_view kind = Trim(all.substr(0, open));
    if (!IsWord(kind)) {
        error = Quoted(text) + " does not start with a name";
        return std::nullopt;
    }
    recipe.kind_ = std::string(kind);
    // Drops both brackets: "box(x=2)" has size 8 and open 3, leaving the 3 characters "x=2".
    std::string_view body = all.substr(open + 1, all.size() - open - 2);
    if (Trim(body).empty()) return recipe;
    while (true) {
        const size_t comma = body.find(',');
        const std::string_view item = Trim(body.substr(0, comma));
        const size_t eq = item.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(item.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(item.substr(eq + 1));
        // An item without '=' has an empty key and fails here, as does the empty item after a
        // trailing comma. Brackets in a value are refused, so recipes do not nest.
        if (!IsWord(key) || value.empty() || value.find_first_of("()=") != std::string_view::npos) {
            error = Quoted(text) + ": expected key=value, found " + Quoted(item);
            return std::nullopt;
        }
        if (recipe.Find(key)) {
            error = Quoted(text) + ": " + Quoted(key) + " given twice";
            return std::nullopt;
        }
        recipe.args_.emplace_back(std::string(key), std::string(value));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return recipe;
}

const std::string* AssetRecipe::Find(std::string_view key) const {
    for (const auto& [k, v] : args_)
        if (k == key) return &v;
    return nullptr;
}

void AssetRecipe::Fail(std::string message) const {
    // The first problem is kept; later ones are dropped.
    if (error_.empty()) error_ = std::move(message);
}

bool AssetRecipe::Has(std::string_view key) const { return Find(key) != nullptr; }

float AssetRecipe::Number(std::string_view key, float fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    if (auto n = ParseNumber(*v)) return *n;
    Fail(std::string(key) + "=" + *v + " is not a number");
    return fallback;
}

int AssetRecipe::Int(std::string_view key, int fallback, int lo, int hi) const {
    const float v = Number(key, static_cast<float>(fallback));
    // Clamped before rounding, so lround gets a number within the limits. An out-of-range value is
    // no error: with lo = 3, "segments=1" gives 3. The fallback is clamped too.
    return static_cast<int>(std::lround(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi))));
}

Color AssetRecipe::ColorOf(std::string_view key, Color fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    if (auto c = ParseColor(*v)) return *c;
    Fail(std::string(key) + "=" + *v + " is not a colour (#rrggbb)");
    return fallback;
}

bool AssetRecipe::Flag(std::string_view key, bool fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    if (*v == "1" || *v == "true" || *v == "yes") return true;
    if (*v == "0" || *v == "false" || *v == "no") return false;
    Fail(std::string(key) + "=" + *v + " is not true or false");
    return fallback;
}

std::string_view AssetRecipe::Word(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find(key);
    // The view points into args_, so it must not outlive this recipe.
    return v ? std::string_view(*v) : fallback;
}

void AssetRecipe::AllowOnly(std::initializer_list<std::string_view> allowed) const {
    for (const auto& [k, v] : args_)
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) Fail(kind_ + " has no parameter '" + k + "'");
}

}  // namespace rt
