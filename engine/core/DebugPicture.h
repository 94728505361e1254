#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A line of a debug picture, in world space.
struct DebugSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
};

// A system's picture for the developer, drawn over the scene while it is on (the physics' colliders
// and rays). The engine puts the one it has in its table of systems; the scene renderer draws it
// without knowing whose it is.
class DebugPicture {
public:
    virtual bool debugDrawing() const = 0;
    // Appends the picture's lines.
    virtual void debugLines(std::vector<DebugSegment>& out) = 0;

protected:
    ~DebugPicture() = default;
};

} // namespace engine
