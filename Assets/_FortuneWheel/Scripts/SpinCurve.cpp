/*
 * Evaluates a monotone cubic through the keys, holding the end values outside their range.
 */
#include "_FortuneWheel/Scripts/SpinCurve.h"

#include <algorithm>
#include <cmath>

namespace Talmereth {

float SpinCurve::evaluate(float t) const {
    if (keys.empty()) return std::clamp(t, 0.0f, 1.0f);
    if (keys.size() == 1 || t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    // Finds the first key at or after t; keys i - 1 and i then enclose it.
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].x < t)
        ++i;
    const glm::vec2 a = keys[i - 1], b = keys[i];
    const float h = b.x - a.x;
    if (h <= 0.0f) return b.y;
    // Fritsch-Carlson tangents: the secants' harmonic mean, zero at a turn.
    const auto secant = [this](size_t k) {
        const float dx = keys[k + 1].x - keys[k].x;
        return dx > 0.0f ? (keys[k + 1].y - keys[k].y) / dx : 0.0f;
    };
    const auto tangent = [&](size_t k) {
        if (k == 0) return secant(0);
        if (k + 1 == keys.size()) return secant(k - 1);
        const float s0 = secant(k - 1), s1 = secant(k);
        // Keys (0, 0), (0.5, 0.8), (1, 1) give secants 1.6 and 0.4, so the middle tangent is 2 /
        // (0.625 + 2.5) = 0.64.
        if (s0 * s1 <= 0.0f) return 0.0f;
        return 2.0f / (1.0f / s0 + 1.0f / s1);
    };
    // Scaled by h because s runs from 0 to 1 within the segment.
    const float m0 = tangent(i - 1) * h, m1 = tangent(i) * h;
    const float s = (t - a.x) / h, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.y + (s3 - s2) * m1;
}

} // namespace Talmereth
