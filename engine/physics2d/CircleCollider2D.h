#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A 2D circle: "radius" (default 0.5) around "offset", scaled by the larger of the X and Y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    void fields(Fields& f) override;

protected:
    void makeShapes(const Placement& place, Shapes& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
