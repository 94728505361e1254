#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"

namespace Talmereth {

// A segment of the prize wheel, with a 2D trigger over its wedge. Its 3D text shows its prize code; when
// the wheel's pointer comes onto it, it becomes the wheel's selected segment.
class WheelPart : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> valueText;
    int myIndex = 0; // its place among its siblings

    void fields(engine::Fields& f) override;
    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Talmereth
