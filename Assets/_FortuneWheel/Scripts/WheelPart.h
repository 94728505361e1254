#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"

namespace Talmereth {

// A segment of the prize wheel. Its 3D text shows its prize code; when the wheel's pointer meets it,
// it becomes the wheel's selected segment.
class WheelPart : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> valueText;
    int myIndex = 0; // its place among its siblings

    void fields(engine::Fields& f) override;
    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;

    // The pointer has come onto this segment.
    void pointerEntered();
};

} // namespace Talmereth
