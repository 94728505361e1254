#include "engine/motor/CharacterMotor.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/motor/MotorMode.h"
#include "engine/motor/MotorState.h"
#include "engine/motor/MotorZone.h"
#include "engine/motor/SharedFloat.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(CharacterMotor);

namespace {
constexpr float kPressKept = 0.25f;  // seconds a pressed input waits to be taken
constexpr float kGroundSnap = 0.25f; // how far below the feet the ground still holds the character
constexpr float kRisingSpeed = 0.5f; // faster upward than this, the character has left the ground
constexpr float kDefaultAirControl = 2.0f;
constexpr float kMinInput = 0.1f;
// A stick pushed more than this far round from where it was first pushed is a new push.
constexpr float kNewPushDegrees = 45.0f;
const char* const kSpeedParameter = "Speed";
const char* const kGroundedParameter = "Grounded";

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}
} // namespace

void CharacterMotor::fields(Fields& f) {
    f("TurnSpeed", TurnSpeed);
    f("SlopeLimit", SlopeLimit);
    f("GroundLayers", GroundLayers);
    f("AnimatorRunSpeed", AnimatorRunSpeed);
    f("AirControl", AirControl);
    f("GravityPower", GravityPower);
    f("AlwaysForward", AlwaysForward);
    f("Tags", Tags);
    f("DefaultStance", DefaultStance);
    f("CrouchStance", CrouchStance);
    f("CrouchHeight", CrouchHeight);
    // Written as a negated comparison so that NaN is refused too; updateAnimator divides by this
    // value.
    if (f.reading() && !(AnimatorRunSpeed > 0.0f)) f.fail("the animator's run speed is above 0");
    if (f.reading() && !(CrouchHeight > 0.0f)) f.fail("a crouching height is above 0");
}

void CharacterMotor::ops(Ops& o) {
    o("PressInput", &CharacterMotor::PressInput);
    // The cast picks the overload that takes a plain string; the other one needs a key and a zone.
    o("State_Activate",
      static_cast<void (CharacterMotor::*)(const std::string&)>(&CharacterMotor::State_Activate));
    o("setAlwaysForward", &CharacterMotor::setAlwaysForward);
    o("Stance_Reset", &CharacterMotor::Stance_Reset);
    o("Mode_Interrupt", &CharacterMotor::Mode_Interrupt);
    o("Mode_Pin_Ability", &CharacterMotor::Mode_Pin_Ability);
}

void CharacterMotor::awake() {
    body_ = getComponent<Rigidbody>();
    capsule_ = getComponent<CapsuleCollider>();
    animator_ = getComponent<Animator>();
    if (!body_ || !capsule_)
        Log::error("CharacterMotor on \"" + object().path() + "\" needs a Rigidbody and a CapsuleCollider");
    if (body_) {
        body_->setUseGravity(false); // the states apply the motor's own gravity
        body_->setConstraints(RigidbodyConstraints::FreezeRotation);
    }
    if (capsule_) {
        // The capsule's original size is recorded before any stance changes it, since
        // applyStanceHeight works out each size from these two values.
        standingHeight_ = capsule_->height();
        standingCenter_ = capsule_->center();
    }
    stance_ = DefaultStance;
    collectParts();
}

const std::vector<Ref<MotorState>>& CharacterMotor::states() const {
    collectParts();
    return states_;
}

// The stance and the pinned mode survive; the active state, the playing mode and all pending input
// do not.
void CharacterMotor::onEnable() {
    // A character shown again starts afresh: no state plays until the first physics step picks one.
    if (active_) active_->ExitState();
    active_.reset();
    zone_.reset();
    activeMode_.reset();
    ResetCameraInput();
    pressed_.clear();
}

// The states and modes on the motor's object and below, in the order of the hierarchy.
void CharacterMotor::collectParts() const {
    if (collected_) return;
    // The search runs once, so states and modes added to the hierarchy later are not picked up.
    collected_ = true;
    states_.clear();
    for (MotorState* s : object().getComponentsInChildren<MotorState>(true))
        states_.emplace_back(s);
    byPriority_ = states_;
    // A stable sort keeps the hierarchy's order among equal priorities: with priorities 1, 5, 5
    // the upper of the two fives is asked first.
    std::stable_sort(
        byPriority_.begin(), byPriority_.end(),
        [](const Ref<MotorState>& a, const Ref<MotorState>& b) { return a->Priority > b->Priority; });
    modes_.clear();
    for (MotorMode* m : object().getComponentsInChildren<MotorMode>(true))
        modes_.emplace_back(m);
}

void CharacterMotor::fixedUpdate() {
    const float dt = Time::deltaTime();
    if (!body_ || !capsule_ || dt <= 0.0f) return;
    senseGround();
    stepMode(dt);
    // The exit conditions are looked at before pickState, so an exit allowed here can lead to a
    // new state in the same step.
    if (MotorState* s = active_.get()) {
        s->advanceTime(dt);
        s->TryExitState();
    }
    pickState();
    // Fetched again because pickState may have changed it; a new state moves the character in the
    // step that starts it.
    if (MotorState* s = active_.get()) s->OnActiveStep(dt);
    updateAnimator();
}

// Casts five rays down, at the centre and at 0.6 of the radius to each side, so a character
// standing over an edge is still held. Among the hits that are not too steep the nearest one,
// which is the highest ground, gives the distance and the normal.
void CharacterMotor::senseGround() {
    const glm::vec3 feet = position();
    const float r = radius();
    const glm::vec3 offsets[] = {
        {0, 0, 0}, {0.6f * r, 0, 0}, {-0.6f * r, 0, 0}, {0, 0, 0.6f * r}, {0, 0, -0.6f * r}};
    // A normal's upward part is the cosine of the slope: a limit of 50 degrees accepts 0.643 and
    // above.
    const float minUp = std::cos(glm::radians(SlopeLimit));
    bool found = false;
    float best = 1e9f;
    glm::vec3 normal(0, 1, 0);
    for (const glm::vec3& o : offsets) {
        RaycastHit hit;
        // Starting one radius above the feet lets the ray find ground that the feet have sunk
        // into. With a radius of 0.5 the ray is 0.75 long, and a hit at 0.6 means the ground is
        // 0.1 below the feet.
        const glm::vec3 from = feet + o + glm::vec3(0.0f, r, 0.0f);
        if (!Physics::raycast(from, glm::vec3(0, -1, 0), hit, r + kGroundSnap, GroundLayers,
                              QueryTriggerInteraction::Ignore))
            continue;
        if (hit.normal.y < minUp || hit.distance - r >= best) continue;
        found = true;
        best = hit.distance - r;
        normal = hit.normal;
    }
    // Just after a jump the ground is still within reach of the rays; without the speed test the
    // character would count as grounded and be pulled back down.
    grounded_ = found && velocity().y <= kRisingSpeed;
    groundDistance_ = grounded_ ? std::max(best, 0.0f) : 0.0f;
    groundNormal_ = grounded_ ? normal : glm::vec3(0, 1, 0);
    if (grounded_) lastGrounded_ = Time::time();
}

// Before the first landing lastGrounded_ lies far in the past, so this is false for ordinary
// spans.
bool CharacterMotor::groundedWithin(float seconds) const {
    return grounded_ || Time::time() - lastGrounded_ <= seconds;
}

// The first state that agrees ends the search even when it is the active one, which keeps lower
// priorities from replacing it. When none agrees the active state simply goes on.
void CharacterMotor::pickState() {
    if (active_ && !active_->CanExit()) return; // a state that does not allow its exit holds
    for (const Ref<MotorState>& s : byPriority_) {
        if (!s || !s->enabled()) continue;
        if (!s->TryActivate()) continue;
        if (s != active_) activate(*s, nullptr);
        return;
    }
}

// The old state exits while it is still the active one. The zone is stored before Activate so the
// new state can already read activeZone, and listeners are told last, when everything is in place.
// Passing the active state exits it and starts it again.
void CharacterMotor::activate(MotorState& state, MotorZone* zone) {
    if (MotorState* before = active_.get()) before->ExitState();
    active_ = &state;
    zone_ = zone;
    state.Activate();
    OnStateChange.raise(state.ID.id());
}

StateKey CharacterMotor::activeStateID() const {
    return active_ ? active_->ID : StateKey();
}

MotorState* CharacterMotor::state(const StateKey& key) const {
    collectParts();
    // When two states share an ID, the first in the hierarchy is the one found.
    for (const Ref<MotorState>& s : states_)
        if (s && s->ID == key) return s.get();
    return nullptr;
}

// Neither CanExit nor TryActivate is asked. A disabled state is treated like an absent one, and
// the active state is then left as it was.
bool CharacterMotor::State_Activate(const StateKey& key, MotorZone* zone) {
    MotorState* s = state(key);
    if (!s || !s->enabled()) {
        Log::warning("CharacterMotor on \"" + object().path() + "\" has no state \"" + key.name() + "\"");
        return false;
    }
    activate(*s, zone);
    return true;
}

// Modes.

MotorMode* CharacterMotor::ActiveMode() const {
    return activeMode_.get();
}

MotorMode* CharacterMotor::mode(const ModeKey& key) const {
    collectParts();
    for (const Ref<MotorMode>& m : modes_)
        if (m && m->ID == key) return m.get();
    return nullptr;
}

MotorMode* CharacterMotor::pinnedMode() const {
    return pinnedMode_.get();
}

// Everything is checked before anything changes, so a failed call leaves a playing mode alone. A
// successful one replaces it directly, without the exit animation that Mode_Interrupt would play.
bool CharacterMotor::Mode_Activate(const ModeKey& key, int ability) {
    MotorMode* m = mode(key);
    if (!m || !m->enabled()) return false;
    const int index = ability != 0 ? ability : m->ActiveAbility;
    const MotorAbility* a = m->ability(index);
    if (!a) return false;
    activeMode_ = m;
    pinnedMode_ = m;
    // The index is kept rather than the ability's address, and stepMode looks the ability up again
    // each step.
    modeAbility_ = index;
    modeTime_ = 0.0f;
    if (Animator* anim = animator_.get(); anim && !a->Animation.empty()) anim->crossFade(a->Animation, 0.15f);
    return true;
}

// A key that matches no mode clears the pin, after which Mode_Pin_Ability does nothing.
void CharacterMotor::Mode_Pin(const ModeKey& key) {
    pinnedMode_ = mode(key);
}

void CharacterMotor::Mode_Pin_Ability(int ability) {
    if (ability == 0) return;
    if (MotorMode* m = pinnedMode_.get()) m->ActiveAbility = ability;
}

void CharacterMotor::Mode_Interrupt() {
    MotorMode* m = activeMode_.get();
    // Cleared before the exit animation starts; a call with no mode playing has no effect.
    activeMode_.reset();
    if (m && animator_ && !m->ExitAnimation.empty()) animator_->crossFade(m->ExitAnimation, 0.2f);
}

// While a mode plays no input can start another, and the step that ends one returns as well, so
// the next mode starts a step later at the earliest. An ability that can no longer be found ends
// its mode at once.
void CharacterMotor::stepMode(float dt) {
    if (MotorMode* m = activeMode_.get()) {
        modeTime_ += dt;
        const MotorAbility* a = m->ability(modeAbility_);
        if (!a || modeTime_ >= a->Duration) Mode_Interrupt();
        return;
    }
    if (!grounded_) return;
    for (const Ref<MotorMode>& m : modes_)
        if (m && m->enabled() && !m->Input.empty() && inputPressed(m->Input)) {
            // Taken first, so one press starts one mode at most and no state sees it afterwards in
            // this step.
            consumeInput(m->Input);
            Mode_Activate(m->ID);
            return;
        }
}

// Stance.

void CharacterMotor::Stance_Set(const std::string& stance) {
    stance_ = stance;
    applyStanceHeight();
}

void CharacterMotor::Stance_Reset() {
    Stance_Set(DefaultStance);
}

// Shrinks the capsule from the top: the centre drops by half of the lost height, which leaves the
// bottom where it was. Going from 1.8 to 1.0 moves a centre at 0.9 down to 0.5, with the bottom
// still at 0.
void CharacterMotor::applyStanceHeight() {
    if (!capsule_) return;
    const bool crouch = stance_ == CrouchStance;
    // A crouching height above the standing one is cut back to it, so crouching never makes the
    // capsule taller.
    const float h = crouch ? std::min(CrouchHeight, standingHeight_) : standingHeight_;
    capsule_->setHeight(h);
    capsule_->setCenter(standingCenter_ - glm::vec3(0.0f, (standingHeight_ - h) * 0.5f, 0.0f));
}

// Input.

void CharacterMotor::SetInputAxis(glm::vec2 axis) {
    axis_ = axis;
    if (glm::length(axis) <= kMinInput) {
        pushed_ = false;
        return;
    }
    const float angle = glm::degrees(std::atan2(axis.x, axis.y));
    if (pushed_ && std::abs(maths::deltaAngle(pushAngle_, angle)) <= kNewPushDegrees) return;
    pushed_ = true;
    pushAngle_ = angle;
    pushForward_ = cameraForward();
}

glm::vec3 CharacterMotor::cameraForward() {
    if (const Camera* cam = Camera::main()) {
        const glm::vec3 f = flat(cam->object().transform().forward());
        if (glm::length(f) > 1e-3f) return glm::normalize(f);
    }
    return {0, 0, 1};
}

void CharacterMotor::Move(const glm::vec3& move) {
    move_ = move;
    moveFrame_ = Time::frameCount();
}

void CharacterMotor::PressInput(const std::string& name) {
    // Pressing again before the input is taken renews its time instead of queuing a second press.
    pressed_[name] = Time::time();
}

// Only looks, so several callers may see the same press until consumeInput removes it. An expired
// press stays in the map but reads as not pressed.
bool CharacterMotor::inputPressed(std::string_view name) const {
    for (const auto& [key, when] : pressed_)
        if (key == name) return Time::time() - when <= kPressKept;
    return false;
}

void CharacterMotor::consumeInput(std::string_view name) {
    for (auto it = pressed_.begin(); it != pressed_.end(); ++it)
        if (it->first == name) {
            pressed_.erase(it);
            return;
        }
}

void CharacterMotor::ResetCameraInput() {
    axis_ = glm::vec2(0.0f);
    pushed_ = false;
    move_ = glm::vec3(0.0f);
    moveFrame_ = -10;
}

bool CharacterMotor::MovementDetected() const {
    return glm::length(axis_) > kMinInput;
}

// A recent Move wins over both the axes and AlwaysForward, and its y part is ignored.
glm::vec2 CharacterMotor::moveAxis() const {
    // Move() counts for the frame that called it and the physics steps at the start of the next one.
    if (Time::frameCount() - moveFrame_ <= 1) return {move_.x, move_.z};
    glm::vec2 axis = axis_;
    if (AlwaysForward) axis.y = 1.0f;
    return axis;
}

glm::vec3 CharacterMotor::moveDirection() const {
    glm::vec2 axis = moveAxis();
    if (const float length = glm::length(axis); length > 1.0f) axis /= length;
    // Move()'s input is the character's own (its forward is where it faces); the axes are the
    // camera's (forward is where the camera looked when the stick was pushed this way).
    glm::vec3 fwd = forward();
    if (Time::frameCount() - moveFrame_ > 1) fwd = pushed_ ? pushForward_ : cameraForward();
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), fwd);
    return right * axis.x + fwd * axis.y;
}

// Body.

glm::vec3 CharacterMotor::position() const {
    return object().transform().position();
}

glm::vec3 CharacterMotor::forward() const {
    const glm::vec3 f = flat(object().transform().forward());
    return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
}

glm::vec3 CharacterMotor::velocity() const {
    return body_ ? body_->velocity() : glm::vec3(0.0f);
}

void CharacterMotor::setVelocity(const glm::vec3& v) {
    if (body_) body_->setVelocity(v);
}

void CharacterMotor::teleport(const glm::vec3& p) {
    if (body_)
        body_->setPosition(p);
    else
        object().transform().setPosition(p);
}

// Stays the standing height while crouching; the capsule itself holds the current one.
float CharacterMotor::height() const {
    return standingHeight_;
}

float CharacterMotor::radius() const {
    return capsule_ ? capsule_->radius() : 0.5f;
}

float CharacterMotor::gravityPower() const {
    return GravityPower ? GravityPower->get() : 1.0f;
}

float CharacterMotor::airControl() const {
    return AirControl ? AirControl->get() : kDefaultAirControl;
}

// The speed changes on the flat first, then the velocity is tilted along the slope and stretched
// back to that speed. On a 30 degree rise a flat speed of 5 becomes about 4.33 forward and 2.5 up.
void CharacterMotor::moveOnGround(const glm::vec3& target, float acceleration, float dt) {
    glm::vec3 h = flat(velocity());
    h = maths::moveTowards(h, flat(target), acceleration * dt);
    const float speed = glm::length(h);
    glm::vec3 along = h - groundNormal_ * glm::dot(h, groundNormal_);
    if (glm::length(along) > 1e-4f) along = glm::normalize(along) * speed;
    // Down onto the ground when the feet hover above it.
    if (grounded_ && groundDistance_ > 0.01f && dt > 0.0f) along.y -= groundDistance_ / dt;
    setVelocity(along);
}

void CharacterMotor::steerInAir(const glm::vec3& target, float control, float dt) {
    const glm::vec3 v = velocity();
    const glm::vec3 h = flat(v);
    // The share of the difference made up in this step: a control of 2 with a step of 0.02 gives 4
    // percent. The upper bound keeps large values from overshooting the target.
    const float t = std::clamp(control * dt, 0.0f, 1.0f);
    const glm::vec3 steered = h + (flat(target) - h) * t;
    setVelocity({steered.x, v.y, steered.z});
}

// The body's own gravity is switched off in awake, so a state that wants to fall has to call this
// in its step.
void CharacterMotor::applyGravity(float dt) {
    setVelocity(velocity() + Physics::gravity() * gravityPower() * dt);
}

void CharacterMotor::turnTowards(const glm::vec3& direction, float dt) {
    const glm::vec3 d = flat(direction);
    // A direction without a horizontal part cannot be normalised, so the character keeps facing
    // where it does.
    if (glm::length(d) < 1e-4f || !body_) return;
    const glm::quat to = maths::lookRotation(glm::normalize(d));
    // At the default 720 degrees a second a step of 0.02 turns by at most 14.4 degrees.
    body_->setRotation(maths::rotateTowards(object().transform().rotation(), to, TurnSpeed * dt));
}

void CharacterMotor::faceDirection(const glm::vec3& direction) {
    const glm::vec3 d = flat(direction);
    if (glm::length(d) < 1e-4f || !body_) return;
    body_->setRotation(maths::lookRotation(glm::normalize(d)));
}

void CharacterMotor::updateAnimator() {
    Animator* a = animator_.get();
    if (!a) return;
    // The ratio is 1 at the run speed and stops at 1.5; an animator without the parameter is left
    // alone.
    if (a->hasParameter(kSpeedParameter))
        a->setFloat(kSpeedParameter, std::min(glm::length(flat(velocity())) / AnimatorRunSpeed, 1.5f));
    if (a->hasParameter(kGroundedParameter)) a->setBool(kGroundedParameter, grounded_);
}

} // namespace engine
