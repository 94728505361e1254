#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A 2D box: "size" (default 1 x 1) around "offset".
class BoxCollider2D : public Collider2D {
public:
    const glm::vec2& size() const { return size_; }
    void setSize(const glm::vec2& size);
    void fields(Fields& f) override;

protected:
    void makeShapes(const Placement& place, Shapes& out) const override;

private:
    glm::vec2 size_{1.0f};
};

} // namespace engine
