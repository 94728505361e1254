#pragma once
#include "engine/render/Picture.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Paints square pictures from shapes given as signed distances, for faces, figures and signs drawn in
// code. A picture spans -1..1 in both directions with y up; each shape is a distance function (negative
// inside, in picture units) and a colour.
class PicturePainter {
public:
    struct Shape {
        std::function<float(glm::vec2)> distance;
        glm::vec4 colour;
    };

    // The shapes over each other (later on top) with smooth edges, `size` pixels square. Elsewhere the
    // picture is transparent, in the colour of the nearest shape, so filtering does not fringe the edges.
    static Picture paint(int size, const std::vector<Shape>& shapes);

    // Distances: a disc, and a box of half-size `half` with corners rounded by `radius`.
    static float disc(glm::vec2 p, glm::vec2 centre, float radius);
    static float box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
};

} // namespace engine
