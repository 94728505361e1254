#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Animator;
class Text;
} // namespace engine

// A hint trigger along a course: the runner entering it slides the hint label in with the hint of
// `tutorialNo` ("Auto Jump", "Auto Roll", ...), leaving it slides the label out. With `slowdown` or
// `speedup` set it eases the time scale toward 0.3 or back to 1, per second of real time.
class TutorialLevels : public engine::Behaviour {
public:
    // The share of the way to its target the time scale covers in a 60th of a second.
    static constexpr float kEaseShare = 0.005f;

    bool slowdown = false;
    bool speedup = false;
    int tutorialNo = 0;
    engine::Ref<engine::Animator> textAnimator;
    engine::Ref<engine::Text> text;

    void fields(engine::Fields& f) override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // The hint of a number, or empty for a number without one.
    static std::string_view hint(int number);
    // The time scale after easing from `scale` toward `target` for `realSeconds`.
    static float ease(float scale, float target, float realSeconds);
};
