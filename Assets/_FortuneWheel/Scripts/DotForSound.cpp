/*
 * Passes each 2D contact of its object to the wheel, which plays the tick; without a wheel nothing
 * happens.
 */
#include "_FortuneWheel/Scripts/DotForSound.h"

#include "_FortuneWheel/Scripts/FortuneWheel.h"
#include "engine/core/ComponentRegistry.h"

namespace Talmereth {

ENGINE_COMPONENT(DotForSound);

void DotForSound::onCollisionEnter2D(const engine::Collision2D&) {
    if (FortuneWheel* wheel = FortuneWheel::instance()) wheel->PlayHitClip();
}

} // namespace Talmereth
