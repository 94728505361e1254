/*
 * Paints a dot with three arcs above it and a diagonal bar on top, and registers the maker during
 * static initialisation. The bar comes last in the layer list so that it covers the white shapes.
 */
#include "Art/NoInternetPicture.h"

#include "engine/render/PicturePainter.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

using engine::PicturePainter;

namespace {
const bool registered = engine::SpriteLibrary::registerPicture("no-internet", &NoInternetPicture::make);
} // namespace

engine::Picture NoInternetPicture::make() {
    const glm::vec4 white(1.0f), red(0.9f, 0.2f, 0.2f, 1);
    auto arc = [](glm::vec2 p, float radius) {
        // Measured from the dot's centre, so that dot and arcs stay concentric; moving one means
        // moving both.
        const glm::vec2 q = p - glm::vec2(0, -0.6f);
        const float ring = std::abs(glm::length(q) - radius) - 0.07f;
        return std::max(ring, std::abs(q.x) - q.y * 0.9f); // a wedge opening upwards
    };
    return PicturePainter::paint(
        kSize, {
                   {[](glm::vec2 p) {
                        return PicturePainter::disc(p, {0, -0.6f}, 0.12f);
                    },
                    white},
                   {[=](glm::vec2 p) {
                        return std::min({arc(p, 0.45f), arc(p, 0.8f), arc(p, 1.15f)});
                    },
                    white},
                   {[](glm::vec2 p) {
                        // Projects the point on the falling diagonal and on its perpendicular,
                        // giving a bar 0.16 wide and 2 long through the centre.
                        const glm::vec2 d = glm::normalize(glm::vec2(1, -1));
                        const float along = glm::dot(p, d), across = glm::dot(p, glm::vec2(-d.y, d.x));
                        return std::max(std::abs(across) - 0.08f, std::abs(along) - 1.0f);
                    },
                    red},
               });
}
