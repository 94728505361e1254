#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {

// A bool event asset of the character controller: whoever holds it raises it (a swipe, a button) and
// the listeners set in the scene answer (start a jump, a slide). Bindings without an argument of their
// own receive the raised bool.
//
// Scene field: "Response" (bindings, e.g. {"target": "@Runner:CharacterMotor", "op": "PressInput",
// "arg": "Jump"}).
class MotorEvent : public Component {
public:
    BoundEvent Response;

    void Invoke(bool value);
    void fields(Fields& f) override;
    void ops(Ops& o) override;
};

} // namespace engine
