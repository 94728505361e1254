/*
 * Shows a numbered hint while the player is inside a trigger and eases the global time scale. The
 * two jobs are independent: the trigger callbacks drive the label, while update follows the
 * slowdown and speedup flags in each frame, whether or not the player is inside.
 */
#include "Scripts/TutorialLevels.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

ENGINE_COMPONENT(TutorialLevels);

namespace {
constexpr std::string_view kHints[] = {"Auto Jump",     "Auto Roll",  "Auto Jump Over", "Auto Slide",
                                       "Auto Wall Run", "Auto Climb", "Wall Jump",      "Booster"};
}

void TutorialLevels::fields(engine::Fields& f) {
    f("slowdown", slowdown);
    f("speedup", speedup);
    f("tutorialNo", tutorialNo);
    f("textAnimator", textAnimator);
    f("text", text);
}

std::string_view TutorialLevels::hint(int number) {
    // The number comes from a scene field, so it is checked before indexing; 0 to 7 have a hint.
    if (number < 0 || number >= static_cast<int>(std::size(kHints))) return {};
    return kHints[number];
}

float TutorialLevels::ease(float scale, float target, float realSeconds) {
    // What remains of the gap shrinks by the factor 0.995 per 60th of a second, so the result does
    // not depend on frame rate. A frame of 1/60 s covers 0.005 of the gap, and one of 1/30 s
    // covers 1 - 0.995 squared, about 0.00998.
    const float share = 1.0f - std::pow(1.0f - kEaseShare, realSeconds * 60.0f);
    const float next = scale + (target - scale) * share;
    // Close enough is there: an ease toward a value never reaches it otherwise.
    return std::abs(target - next) < 0.001f ? target : next;
}

void TutorialLevels::update() {
    // Real time: the eased time scale must not slow its own easing.
    const float dt = engine::Time::unscaledDeltaTime();
    if (slowdown) engine::Time::setTimeScale(ease(engine::Time::timeScale(), 0.3f, dt));
    if (speedup) engine::Time::setTimeScale(ease(engine::Time::timeScale(), 1.0f, dt));
}

void TutorialLevels::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (textAnimator) textAnimator->setTrigger("SlideIn");
    const std::string_view h = hint(tutorialNo);
    // A number without a hint leaves the label's previous text in place, though the slide-in has
    // already been triggered.
    if (text && !h.empty()) text->text = std::string(h);
}

void TutorialLevels::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (textAnimator) textAnimator->setTrigger("SlideOut");
}
