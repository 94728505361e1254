/*
 * Runs the settings-driven life of a state. Activate clears what the last run left (exit flag,
 * clock, path), so it has to come before any step. OnActiveStep then takes its movement either
 * from the zone's path or from air steering and gravity, not both. Leaving has two stages:
 * TryExitState only raises canExit_, and ExitState does the clean-up.
 */
#include "engine/motor/MotorState.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorZone.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

ENGINE_COMPONENT(MotorState);

namespace {
constexpr const char* kExitStatusParameter = "StateExitStatus";
} // namespace

void MotorState::fields(Fields& f) {
    f("ID", ID);
    f("Priority", Priority);
    f("Input", Input);
    f("StartsWhere", StartsWhere);
    f("AnimatorTrigger", AnimatorTrigger);
    f("AnimatorBool", AnimatorBool);
    f("Gravity", Gravity);
    f("Launch", Launch);
    f("AirSpeed", AirSpeed);
    f("AirControl", AirControl);
    f("PathSpeed", PathSpeed);
    f("PathOffset", PathOffset);
    f("MinTime", MinTime);
    f("MaxTime", MaxTime);
    f("ExitOnGround", ExitOnGround);
    f("ExitInput", ExitInput);
    if (f.reading() && !ID) f.fail("a state needs its key (\"ID\")");
    if (f.reading() && (PathSpeed < 0.0f || MinTime < 0.0f || MaxTime < 0.0f))
        f.fail("path speed and times are 0 or more");
}

CharacterMotor* MotorState::motor() const {
    // Searched anew on each call and null without a motor above, so the callers here check it.
    return object().getComponentInParent<CharacterMotor>();
}

bool MotorState::startsHere() const {
    const CharacterMotor* m = motor();
    if (!m) return false;
    switch (StartsWhere) {
    case StateStart::OnGround:
        return m->grounded();
    case StateStart::InAir:
        return !m->grounded();
    case StateStart::Anywhere:
        break;
    }
    return true;
}

bool MotorState::TryActivate() {
    const CharacterMotor* m = motor();
    return m && !Input.empty() && m->inputPressed(Input) && startsHere();
}

void MotorState::Activate() {
    active_ = true;
    // Derived states that can be left at once call AllowStateExit after this function, since it is
    // reset here.
    canExit_ = false;
    exitStatus_ = 0;
    time_ = 0.0f;
    pathIndex_ = -1;
    pathDone_ = false;
    CharacterMotor* m = motor();
    if (!m) return;
    // Uses up the press, so that the same one doesn't start another state.
    if (!Input.empty()) m->consumeInput(Input);
    if (Animator* a = m->animator()) {
        if (!AnimatorTrigger.empty()) a->setTrigger(AnimatorTrigger);
        if (!AnimatorBool.empty()) a->setBool(AnimatorBool, true);
    }
    // A zero Launch keeps the velocity the character came with; any other replaces it whole. With
    // forward +z, the cross product gives right as +x.
    if (Launch != glm::vec3(0.0f)) {
        const glm::vec3 fwd = m->forward();
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
        m->setVelocity(right * Launch.x + glm::vec3(0, Launch.y, 0) + fwd * Launch.z);
    }
    const MotorZone* zone = m->activeZone();
    // Index 0 turns path following on; -1 means no path.
    if (PathSpeed > 0.0f && zone && !zone->Points.empty()) pathIndex_ = 0;
}

void MotorState::OnActiveStep(float dt) {
    CharacterMotor* m = motor();
    if (!m) return;
    // On a path neither steering nor gravity applies, even after the last point, as the index
    // stays at the end of the list.
    if (followingPath()) {
        followPath(dt);
        return;
    }
    if (AirSpeed > 0.0f) {
        const glm::vec3 dir = m->moveDirection();
        m->steerInAir(dir * AirSpeed, AirControl, dt);
        if (glm::length(dir) > 0.1f) m->turnTowards(dir, dt);
    }
    if (Gravity) m->applyGravity(dt);
}

// Moves the character's hang point (its position minus PathOffset) along the zone's points, one after
// the other, at PathSpeed. At the last point the path is done and the character keeps the velocity of
// the last stretch.
void MotorState::followPath(float dt) {
    CharacterMotor* m = motor();
    const MotorZone* zone = m ? m->activeZone() : nullptr;
    if (!zone || dt <= 0.0f) {
        // Without its zone the state drops the path, and later steps fall back to steering and
        // gravity.
        pathIndex_ = -1;
        return;
    }
    if (pathDone_) return;
    glm::vec3 at = m->position() - PathOffset;
    float budget = PathSpeed * dt;
    glm::vec3 heading = m->velocity();
    // Spends the step's travel across as many points as it covers. At PathSpeed 5 and dt 0.02 the
    // budget is 0.1: a point 0.04 away is reached, and the remaining 0.06 goes toward the next.
    // Null points are skipped.
    while (pathIndex_ < static_cast<int>(zone->Points.size())) {
        const Ref<Object>& point = zone->Points[static_cast<size_t>(pathIndex_)];
        if (!point) {
            ++pathIndex_;
            continue;
        }
        const glm::vec3 target = point->transform().position();
        const glm::vec3 gap = target - at;
        const float distance = glm::length(gap);
        if (distance > budget) {
            heading = gap / distance * PathSpeed;
            at += gap / distance * budget;
            budget = 0.0f;
            break;
        }
        at = target;
        budget -= distance;
        // A point already reached has no usable direction, so the previous heading stays.
        if (distance > 1e-4f) heading = gap / distance * PathSpeed;
        ++pathIndex_;
    }
    const glm::vec3 goal = at + PathOffset;
    // The motor is moved by velocity, so the offset to the goal is divided by dt to arrive there
    // in this step.
    m->setVelocity((goal - m->position()) / dt);
    if (pathIndex_ >= static_cast<int>(zone->Points.size())) {
        pathDone_ = true;
        m->setVelocity(heading);
    }
    const glm::vec3 flat(heading.x, 0.0f, heading.z);
    if (glm::length(flat) > 0.1f) m->turnTowards(flat, dt);
}

void MotorState::TryExitState() {
    CharacterMotor* m = motor();
    // MinTime holds back every condition below, so a MaxTime shorter than it ends the state only
    // at MinTime. An ExitInput press before then is not consumed here.
    if (!m || time_ < MinTime) return;
    if (MaxTime > 0.0f && time_ >= MaxTime) AllowStateExit();
    if (ExitOnGround && m->grounded()) AllowStateExit();
    if (followingPath() && pathDone_) AllowStateExit();
    if (!ExitInput.empty() && m->inputPressed(ExitInput)) {
        m->consumeInput(ExitInput);
        AllowStateExit();
    }
}

void MotorState::AllowStateExit() {
    canExit_ = true;
}

void MotorState::SetExitStatus(int status) {
    exitStatus_ = status;
    CharacterMotor* m = motor();
    Animator* a = m ? m->animator() : nullptr;
    // Set only where the animator has the parameter, so controllers without it work too.
    if (a && a->hasParameter(kExitStatusParameter)) a->setInteger(kExitStatusParameter, status);
}

void MotorState::ExitState() {
    active_ = false;
    pathIndex_ = -1;
    CharacterMotor* m = motor();
    Animator* a = m ? m->animator() : nullptr;
    if (a && !AnimatorBool.empty()) a->setBool(AnimatorBool, false);
}

} // namespace engine
