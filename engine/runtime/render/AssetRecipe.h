// Parametric asset names as authored in data: "kind" or "kind(key=value, ...)", where a value is
// a number, a colour (#rgb, #rrggbb, #rrggbbaa) or a word. Generated textures and meshes are named
// this way ("bricks(rows=6, brick=#a0522d)", "slab(inner=2, outer=3.2, height=0.3, arc=40)").
#pragma once

#include "runtime/scene/Color.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class AssetRecipe {
public:
    // nullopt with `error` set when the text does not follow the form.
    static std::optional<AssetRecipe> Parse(std::string_view text, std::string& error);

    const std::string& kind() const { return kind_; }
    bool Has(std::string_view key) const;
    // Typed values with a fallback when absent; a value of the wrong form records an error.
    float Number(std::string_view key, float fallback) const;
    // Rounded to the nearest whole number and clamped to [lo, hi].
    int Int(std::string_view key, int fallback, int lo, int hi) const;
    Color ColorOf(std::string_view key, Color fallback) const;
    bool Flag(std::string_view key, bool fallback) const;
    // The value as written (a word such as a shape's name), or `fallback` when absent.
    std::string_view Word(std::string_view key, std::string_view fallback = {}) const;
    // Records an error for every key not in `allowed`.
    void AllowOnly(std::initializer_list<std::string_view> allowed) const;
    // Empty while every lookup so far was sound.
    const std::string& error() const { return error_; }

    static std::optional<Color> ParseColor(std::string_view text);

private:
    const std::string* Find(std::string_view key) const;
    void Fail(std::string message) const;

    std::string kind_;
    std::vector<std::pair<std::string, std::string>> args_;
    mutable std::string error_;
};

}  // namespace rt
