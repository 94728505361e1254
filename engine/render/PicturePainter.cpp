/*
 * Turns signed distances into pixels: paint() asks each shape for its distance at each pixel's
 * centre, makes a coverage of it and lays the shapes over each other in list order. disc() and
 * box() are distances a shape's function can be built from.
 */
#include "engine/render/PicturePainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PicturePainter::disc(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float PicturePainter::box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // The box is shrunk by the radius and the result grown again, which rounds the corners.
    // Outside, the length term counts; inside, the larger negative side does: at the centre of a
    // box with half 0.5 and radius 0.1, -0.4 - 0.1 gives -0.5.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

Picture PicturePainter::paint(int size, const std::vector<Shape>& shapes) {
    const int n = std::max(1, size);
    const float unitsPerPixel = 2.0f / static_cast<float>(n);
    Picture picture{n, n, std::vector<uint8_t>(static_cast<size_t>(n * n) * 4)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p(-1.0f + (static_cast<float>(x) + 0.5f) * unitsPerPixel,
                              1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel);
            glm::vec3 colour(1.0f);
            float alpha = 0.0f, nearest = 1e9f;
            for (const Shape& s : shapes) {
                const float d = s.distance(p);
                // The edge fades over one pixel: a centre right on the outline is half covered,
                // and one half a pixel inside is fully covered.
                const float cover = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f) * s.colour.a;
                if (alpha <= 0.0f && d < nearest) {
                    nearest = d;
                    colour = glm::vec3(s.colour);
                }
                if (cover <= 0.0f) continue;
                const float out = cover + alpha * (1.0f - cover);
                // Colour is stored unmultiplied by alpha, hence the division; cover is above 0
                // here, so out is too.
                colour = (glm::vec3(s.colour) * cover + colour * alpha * (1.0f - cover)) / out;
                alpha = out;
            }
            uint8_t* px = &picture.rgba[static_cast<size_t>(y * n + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    return picture;
}

} // namespace engine
