#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A ribbon behind a moving object: it records the object's position after every frame's movement
// (every minVertexDistance world units) and forgets each point `time` seconds of game time later.
// The ribbon narrows and fades from the object to its tail.
class TrailRenderer : public Behaviour {
public:
    struct Point {
        glm::vec3 position{0.0f};
        float time = 0.0f; // game time it was recorded
    };

    float time = 5.0f; // seconds a point lasts
    float width = 0.5f;
    Color color = Color::white();
    float minVertexDistance = 0.1f;
    bool emitting = true; // false: records nothing new, the recorded points still expire
    bool additive = false;
    int sortingOrder = 0;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Forgets every recorded point; the trail starts again from where the object is.
    void clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }

    static const std::vector<TrailRenderer*>& allTrails();

private:
    void expire();
    std::vector<Point> points_;
    glm::vec3 lastRecorded_{0.0f};
    bool recorded_ = false;
};

} // namespace engine
