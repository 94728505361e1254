#include "Art/LoadingWheel.h"

#include "engine/render/PicturePainter.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const bool registered = engine::SpriteLibrary::registerPicture("loading-wheel", &LoadingWheel::make);

constexpr float kRadius = 0.78f;
constexpr float kHalfWidth = 0.14f;
constexpr float kArcMiddle = std::numbers::pi_v<float> * 0.5f; // the arc's middle points up
constexpr float kArcHalf = std::numbers::pi_v<float> * 0.35f;  // the arc spans 126 degrees

float ring(glm::vec2 p) {
    return std::abs(glm::length(p) - kRadius) - kHalfWidth;
}

// The bright arc with round ends.
float arc(glm::vec2 p) {
    float off = std::atan2(p.y, p.x) - kArcMiddle;
    off = std::remainder(off, 2.0f * std::numbers::pi_v<float>);
    if (std::abs(off) <= kArcHalf) return ring(p);
    float nearest = 1e9f;
    for (float end : {kArcMiddle - kArcHalf, kArcMiddle + kArcHalf})
        nearest = std::min(nearest, glm::length(p - kRadius * glm::vec2(std::cos(end), std::sin(end))));
    return nearest - kHalfWidth;
}
} // namespace

engine::Picture LoadingWheel::make() {
    return engine::PicturePainter::paint(
        kSize, {{ring, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f)}, {arc, glm::vec4(1.0f)}});
}
