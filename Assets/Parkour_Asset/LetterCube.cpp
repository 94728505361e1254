/*
 * Handles a letter's pick-up from first touch to removal, reporting it to the shared CountValue if
 * there is one.
 */
#include "Parkour_Asset/LetterCube.h"

#include "Parkour_Asset/CountValue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(LetterCube);

void LetterCube::fields(engine::Fields& f) {
    f("ImageTrue", ImageTrue);
    f("BlastParticle", BlastParticle);
}

void LetterCube::onTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.object().compareTag("Animal")) return;
    taken_ = true;
    if (BlastParticle) BlastParticle->instantiate(transform().position(), transform().rotation());
    engine::setActiveIfPresent(ImageTrue, true);
    if (CountValue* counter = CountValue::instance.get()) {
        // Lowered before the check, so the fourth letter takes the count from 1 to 0 and completes
        // the task.
        --counter->count;
        counter->CheckTask();
    }
    engine::Object::destroy(&object());
}
