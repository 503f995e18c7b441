// An RGBA colour with components in [0, 1].
#pragma once

#include <glm/vec4.hpp>

namespace rt {

// Holds four floats, opaque white by default and opaque when alpha is left out, and converts to
// and from glm::vec4 in r, g, b, a order. Values are stored unclamped and compared exactly.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace rt
