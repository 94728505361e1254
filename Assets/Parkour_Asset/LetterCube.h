#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

// One letter of the letter task: the character (tag "Animal") that touches it collects it once: a
// burst where it stood, its tick (ImageTrue) shown, the task's count lowered, and the cube gone.
class LetterCube : public engine::Behaviour {
public:
    engine::Ref<engine::Object> ImageTrue;
    engine::TemplateRef BlastParticle;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool taken_ = false; // a second contact in the same step counts nothing
};
