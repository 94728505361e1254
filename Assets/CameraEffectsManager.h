#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {
class CameraRig;
}

// Short effects on a follow camera rig for the parkour moves (vault, jump, booster, climb-up), an
// impact shake and a field-of-view zoom. Each effect is a timed sequence: it reads the settings it
// animates when it starts, writes them every frame and puts them back when it ends. A new shake stops
// the running shake, a new zoom the running zoom; the other effects run side by side.
//
// Overlaps never leave the camera changed for good: while effects overlap on a setting, the value it
// had before the first of them began is kept, and whichever ends last puts that value back (a shake or
// zoom that stops another takes over what the stopped one would have put back; a zoom that does not
// revert makes its target the value to come back to).
class CameraEffectsManager : public engine::Behaviour {
public:
    engine::Ref<engine::CameraRig> virtualCamera;
    glm::vec3 defaultFollowOffset{0.0f, 2.0f, -10.0f};
    float defaultFOV = 60.0f;
    float defaultNoise = 0.0f;
    float defaultLookAheadTime = 0.2f;
    float defaultVerticalDamping = 0.5f;
    engine::AnimationCurve defaultTransitionCurve = engine::AnimationCurve::easeInOut(0, 0, 1, 1);

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;
    void onDisable() override;

    void VaultEffect(float duration = 0.4f);
    void JumpEffect(float duration = 0.6f);
    void ClimbUpEffect(float duration = 1.0f);
    void BoosterEffect(float duration = 2.0f, float intensity = 1.0f);
    void ImpactShake(float intensity = 1.0f, float duration = 0.3f);
    void ZoomEffect(float targetFOV, float duration = 0.5f, bool revertAfterDuration = false,
                    float holdDuration = 0.0f);
    void ResetToDefaultSettings();

    // False when the rig or one of its stages was missing at creation: then nothing is done.
    bool ready() const { return ready_; }
    bool isShaking() const { return shake_.id != 0; }
    bool isZooming() const { return zoom_.id != 0; }

private:
    // The settings the effects animate, each kept as a vector (single values in x).
    enum Setting { kFov, kOffset, kLookAhead, kVerticalDamping, kNoise, kSettingCount };
    using Values = std::array<glm::vec3, kSettingCount>;
    static constexpr unsigned bit(Setting s) { return 1u << s; }

    struct Tracked {
        engine::SequenceHandle handle;
        uint64_t id = 0;
    };

    engine::Sequence vault(float d);
    engine::Sequence jump(float d);
    engine::Sequence climbUp(float d);
    engine::Sequence booster(float d, float i);
    engine::Sequence shake(uint64_t id, float i, float d, bool takeOver);
    engine::Sequence zoom(uint64_t id, float target, float d, bool revert, float hold, bool takeOver);
    // One ramp of `seconds` from `from` to `to` on the settings of `mask`, eased by the transition curve;
    // an arch rises to `to` at half time and comes back, shaped by a sine instead.
    engine::Sequence ramp(unsigned mask, Values from, Values to, float seconds, bool arch = false);

    Values read() const;
    void write(unsigned mask, const Values& v);
    // An effect on the settings of `mask` begins: the values it finds. With `takeOver` it takes the
    // place of a stopped effect of its kind on those settings.
    Values begin(unsigned mask, bool takeOver = false);
    // What an effect that began with `own` would put back now.
    Values settle(unsigned mask, const Values& own) const;
    // The effect ends: it puts back what settle() says.
    void end(unsigned mask, const Values& own);
    float ease(float t) const;

    bool ready_ = false;
    Tracked zoom_;
    Tracked shake_;
    uint64_t nextId_ = 0;
    std::array<int, kSettingCount> holders_{};
    Values rest_{};
};
