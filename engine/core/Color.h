/*
 * A plain value type for colours that defaults to opaque white, compares component by component
 * and converts to a glm vector; the constructors store values as given, without clamping.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // Alpha is 0 here, so this does not compare equal to black().
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
