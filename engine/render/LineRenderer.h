#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A camera-facing ribbon through a list of points, in world space or in its object's space.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    float width = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true;
    bool loop = false; // joins the last point back to the first
    bool additive = false;
    int sortingOrder = 0;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // The points in world space, the first repeated at the end when looping.
    std::vector<glm::vec3> worldPositions() const;

    static const std::vector<LineRenderer*>& allLines();
};

} // namespace engine
