/*
 * Turns state changes of the characters' motors into camera effects. start subscribes to each
 * motor found and remembers its current state name, since a change event has to be matched against
 * the state that was left. The handler works out the old state, its exit status and the new state,
 * and stateChanged plays the cues that fit.
 */
#include "ParkourCameraCues.h"

#include "CameraEffectsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorState.h"

ENGINE_COMPONENT(ParkourCameraCues);

void ParkourCameraCues::Cue::fields(engine::Fields& f) {
    f("state", state);
    f("onExit", onExit);
    f("exitStatus", exitStatus);
    f("effect", effect);
    f("duration", duration);
    f("intensity", intensity);
    f("hold", hold);
}

void ParkourCameraCues::fields(engine::Fields& f) {
    f("effects", effects);
    f("cues", cues);
}

void ParkourCameraCues::start() {
    if (!effects) effects = getComponent<CameraEffectsManager>();
    for (engine::CharacterMotor* m : engine::Object::findObjectsOfType<engine::CharacterMotor>(true)) {
        const size_t slot = watched_.size();
        watched_.push_back({m, m->activeStateID().name()});
        // Captures the slot number and not a reference, because watched_ can move its elements as
        // later motors are added.
        m->OnStateChange.add(this, [this, slot](int) {
            if (!isActiveAndEnabled()) return;
            Watched& w = watched_[slot];
            engine::CharacterMotor* motor = w.motor.get();
            if (!motor || !motor->isActiveAndEnabled()) return;
            const std::string from = w.state;
            const engine::MotorState* ended = from.empty() ? nullptr : motor->state(engine::StateKey(from));
            w.state = motor->activeStateID().name();
            // With no earlier state known, the exit status is passed as 0.
            stateChanged(from, ended ? ended->exitStatus() : 0, w.state);
        });
    }
}

void ParkourCameraCues::onDestroy() {
    for (Watched& w : watched_)
        if (w.motor) w.motor->OnStateChange.remove(this);
    watched_.clear();
}

void ParkourCameraCues::stateChanged(const std::string& from, int status, const std::string& to) {
    for (const Cue& c : cues) {
        // Every matching cue plays, not just the first. An exit cue with exitStatus 2 needs status
        // 2, a negative one takes any; entry cues ignore the status.
        if (c.onExit ? (c.state == from && (c.exitStatus < 0 || c.exitStatus == status)) : c.state == to)
            play(c);
    }
}

void ParkourCameraCues::play(const Cue& c) {
    CameraEffectsManager* fx = effects.get();
    if (!fx) return;
    // A duration of 0 or less picks the effect's default below: a Vault cue with 0 plays for 0.4,
    // one with 0.8 for 0.8.
    const float d = c.duration;
    switch (c.effect) {
    case Effect::Vault:
        fx->VaultEffect(d > 0 ? d : 0.4f);
        break;
    case Effect::Jump:
        fx->JumpEffect(d > 0 ? d : 0.6f);
        break;
    case Effect::ClimbUp:
        fx->ClimbUpEffect(d > 0 ? d : 1.0f);
        break;
    case Effect::Booster:
        fx->BoosterEffect(d > 0 ? d : 2.0f, c.intensity);
        break;
    case Effect::Shake:
        fx->ImpactShake(c.intensity, d > 0 ? d : 0.3f);
        break;
    case Effect::Zoom:
        fx->ZoomEffect(c.intensity, d > 0 ? d : 0.5f, true, c.hold);
        break;
    }
}
