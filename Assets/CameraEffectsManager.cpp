/*
 * Runs each camera effect as a sequence over a shared set of five settings. begin() counts the
 * effect as a holder of the settings in its mask and keeps the value the first holder found,
 * ramp() writes the frames in between, settle() picks the value to return to, and end() drops the
 * hold and writes that value. begin() and end() must use the same mask, or a count stays above
 * zero and later effects return to an old value. Shake and zoom also carry an id, which tells the
 * running one from one it replaced.
 */
#include "CameraEffectsManager.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ENGINE_COMPONENT(CameraEffectsManager);

using engine::AimStage;
using engine::FollowBody;
using engine::NextFrame;
using engine::NoiseStage;
using engine::Sequence;
using engine::Time;

namespace {
// Phases end once their elapsed time reaches their length; summed frame times may fall a hair short.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

void CameraEffectsManager::fields(engine::Fields& f) {
    f("virtualCamera", virtualCamera);
    f("defaultFollowOffset", defaultFollowOffset);
    f("defaultFOV", defaultFOV);
    f("defaultNoise", defaultNoise);
    f("defaultLookAheadTime", defaultLookAheadTime);
    f("defaultVerticalDamping", defaultVerticalDamping);
    f("defaultTransitionCurve", defaultTransitionCurve);
}

void CameraEffectsManager::ops(engine::Ops& o) {
    o("VaultEffect", &CameraEffectsManager::VaultEffect);
    o("JumpEffect", &CameraEffectsManager::JumpEffect);
    o("ClimbUpEffect", &CameraEffectsManager::ClimbUpEffect);
    o("ResetToDefaultSettings", &CameraEffectsManager::ResetToDefaultSettings);
}

void CameraEffectsManager::awake() {
    // A rig set in the fields comes first; otherwise the one on this object is used.
    if (!virtualCamera) virtualCamera = getComponent<engine::CameraRig>();
    engine::CameraRig* rig = virtualCamera.get();
    ready_ = rig && rig->stage<NoiseStage>() && rig->stage<FollowBody>() && rig->stage<AimStage>();
    if (!ready_)
        engine::Log::error(
            std::string("CameraEffectsManager on ")
                .append(object().path())
                .append(": required virtual-camera components are missing (a rig with a follow "
                        "body, an aim stage and a noise stage); add them to the virtual camera"));
}

void CameraEffectsManager::start() {
    // Puts the rig on this component's default values, whatever the rig itself was set to.
    ResetToDefaultSettings();
}

void CameraEffectsManager::onDisable() {
    // The running effects end with the object: put back what they found.
    Values v = rest_;
    // Only settings with a live holder are written back; for the others rest_ may be left over
    // from an effect that ended long ago.
    unsigned held = 0;
    for (int s = 0; s < kSettingCount; ++s)
        if (holders_[s] > 0) held |= bit(static_cast<Setting>(s));
    // The stopped sequences never reach end(), so their holds are cleared here. A leftover count
    // would keep the next begin() from recording a fresh value.
    holders_.fill(0);
    zoom_ = {};
    shake_ = {};
    if (held) write(held, v);
}

// The input and the result are both clamped, so a curve that overshoots cannot carry a setting
// past its target.
float CameraEffectsManager::ease(float t) const {
    return std::clamp(defaultTransitionCurve.evaluate(std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
}

// Settings whose rig or stage is absent come back as zero.
CameraEffectsManager::Values CameraEffectsManager::read() const {
    Values v{};
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return v;
    v[kFov].x = rig->lens.fieldOfView;
    if (auto* body = rig->stage<FollowBody>()) v[kOffset] = body->followOffset;
    if (auto* aim = rig->stage<AimStage>()) {
        v[kLookAhead].x = aim->lookaheadTime;
        v[kVerticalDamping].x = aim->verticalDamping;
    }
    if (auto* noise = rig->stage<NoiseStage>()) v[kNoise].x = noise->amplitudeGain;
    return v;
}

void CameraEffectsManager::write(unsigned mask, const Values& v) {
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return;
    if (mask & bit(kFov)) rig->lens.fieldOfView = v[kFov].x;
    // A stage taken off the rig since (a framing body in place of the follow body) is left alone.
    if (auto* body = rig->stage<FollowBody>(); body && (mask & bit(kOffset))) body->followOffset = v[kOffset];
    if (auto* aim = rig->stage<AimStage>()) {
        if (mask & bit(kLookAhead)) aim->lookaheadTime = v[kLookAhead].x;
        if (mask & bit(kVerticalDamping)) aim->verticalDamping = v[kVerticalDamping].x;
    }
    if (auto* noise = rig->stage<NoiseStage>(); noise && (mask & bit(kNoise)))
        noise->amplitudeGain = v[kNoise].x;
}

CameraEffectsManager::Values CameraEffectsManager::begin(unsigned mask, bool takeOver) {
    const Values now = read();
    for (int s = 0; s < kSettingCount; ++s) {
        if (!(mask & bit(static_cast<Setting>(s)))) continue;
        // A stopped shake or zoom never ran end(), so its count still stands. Counting again would
        // leave one hold that nobody gives up, and recording again would keep a half-animated
        // value as the one to return to.
        if (takeOver && holders_[s] > 0) continue; // the stopped effect's hold passes on
        // Only the first holder records, since a later one may find a value that is already being
        // animated.
        if (holders_[s]++ == 0) rest_[s] = now[s];
    }
    return now;
}

CameraEffectsManager::Values CameraEffectsManager::settle(unsigned mask, const Values& own) const {
    Values v = own;
    // The last holder returns to the recorded value, an earlier one to what it found itself. Say a
    // vault begins at a field of view of 60 and a jump begins when it has reached 63. The vault
    // ends first, with two holders, and writes its own 60; the jump ends last and writes the
    // recorded 60, not its 63.
    for (int s = 0; s < kSettingCount; ++s)
        if ((mask & bit(static_cast<Setting>(s))) && holders_[s] <= 1) v[s] = rest_[s];
    return v;
}

void CameraEffectsManager::end(unsigned mask, const Values& own) {
    // Must be asked before the counts drop: with two holders, the first to end would otherwise see
    // a count of 1 and act as the last.
    const Values v = settle(mask, own);
    for (int s = 0; s < kSettingCount; ++s)
        if ((mask & bit(static_cast<Setting>(s))) && holders_[s] > 0) --holders_[s];
    write(mask, v);
}

Sequence CameraEffectsManager::ramp(unsigned mask, Values from, Values to, float seconds, bool arch) {
    // The first pass writes the starting values, as elapsed is still 0. A length of zero or less
    // skips the loop, and a ramp that is not an arch then goes straight to its target.
    for (double elapsed = 0.0; elapsed + kTimeEpsilon < seconds;) {
        const float t = static_cast<float>(elapsed / seconds);
        // The arch gives about 0.71 at a quarter of the time, 1 at half and 0.71 again at three
        // quarters.
        const float e = arch ? std::clamp(std::sin(std::numbers::pi_v<float> * t), 0.0f, 1.0f) : ease(t);
        Values v = from;
        // All settings are blended, but write() passes on only those in the mask.
        for (int s = 0; s < kSettingCount; ++s)
            v[s] = from[s] + e * (to[s] - from[s]);
        write(mask, v);
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    // Closed on its target, so that a hold after it shows the same view at any frame rate (an arch
    // comes back to where it began).
    if (!arch) write(mask, to);
}

// --- the effects ---

void CameraEffectsManager::VaultEffect(float duration) {
    if (ready_) startSequence(vault(duration));
}

// From a field of view of 60 and a height of 2, the camera goes to 63 and 1.5 in the first half
// and returns in the second.
Sequence CameraEffectsManager::vault(float d) {
    const unsigned mask = bit(kFov) | bit(kOffset);
    const Values own = begin(mask);
    Values low = own;
    low[kFov].x = own[kFov].x * 1.05f;
    low[kOffset].y = own[kOffset].y - 0.5f;
    co_await ramp(mask, own, low, d * 0.5f);
    // The way back aims at what would be put back now; end() asks again, because other effects may
    // begin or end during this ramp.
    co_await ramp(mask, low, settle(mask, own), d * 0.5f);
    end(mask, own);
}

void CameraEffectsManager::JumpEffect(float duration) {
    if (ready_) startSequence(jump(duration));
}

// From 60, height 2 and look-ahead 0.2, the peak at half time is 64.8, 2.7 and 0.3. The arch
// returns to the values found at the start, so it is end() that moves to the recorded ones if they
// differ.
Sequence CameraEffectsManager::jump(float d) {
    const unsigned mask = bit(kFov) | bit(kOffset) | bit(kLookAhead);
    const Values own = begin(mask);
    Values peak = own;
    peak[kFov].x = own[kFov].x * 1.08f;
    peak[kOffset].y = own[kOffset].y + 0.7f;
    peak[kLookAhead].x = own[kLookAhead].x * 1.5f;
    co_await ramp(mask, own, peak, d, true);
    end(mask, own);
}

void CameraEffectsManager::ClimbUpEffect(float duration) {
    if (ready_) startSequence(climbUp(duration));
}

// Rise, hold and return take 0.5, 0.2 and 0.3 of the duration. An offset of (0, 2, -10) rises to
// (0, 3.5, -11). Nothing is written during the hold.
Sequence CameraEffectsManager::climbUp(float d) {
    const unsigned mask = bit(kOffset) | bit(kLookAhead);
    const Values own = begin(mask);
    Values up = own;
    up[kOffset] = own[kOffset] + glm::vec3(0.0f, 1.5f, -1.0f);
    up[kLookAhead].x = own[kLookAhead].x * 0.3f;
    co_await ramp(mask, own, up, d * 0.5f);
    co_await engine::WaitForSeconds{d * 0.2f};
    co_await ramp(mask, up, settle(mask, own), d * 0.3f);
    end(mask, own);
}

void CameraEffectsManager::BoosterEffect(float duration, float intensity) {
    if (ready_) startSequence(booster(duration, intensity));
}

// At intensity 1 a field of view of 60 widens to 69 and look-ahead doubles; vertical damping is
// halved at any intensity. Two seconds split into 0.4 in, 1.2 held and 0.4 out.
Sequence CameraEffectsManager::booster(float d, float i) {
    const unsigned mask = bit(kFov) | bit(kLookAhead) | bit(kVerticalDamping);
    const Values own = begin(mask);
    Values boosted = own;
    boosted[kFov].x = own[kFov].x * (1.0f + 0.15f * i);
    boosted[kLookAhead].x = own[kLookAhead].x * (1.0f + i);
    boosted[kVerticalDamping].x = own[kVerticalDamping].x * 0.5f;
    co_await ramp(mask, own, boosted, d * 0.2f);
    co_await engine::WaitForSeconds{d * 0.6f};
    co_await ramp(mask, boosted, settle(mask, own), d * 0.2f);
    end(mask, own);
}

void CameraEffectsManager::ImpactShake(float intensity, float duration) {
    if (!ready_) return;
    const bool takeOver = shake_.id != 0;
    if (takeOver) stopSequence(shake_.handle);
    const uint64_t id = ++nextId_;
    // The id is in place before the sequence starts, so that the sequence can recognise its own
    // entry when it ends.
    shake_ = {{}, id};
    const engine::SequenceHandle h = startSequence(shake(id, intensity, duration, takeOver));
    // If the sequence has already ended inside startSequence, it has cleared shake_, and storing
    // the handle would bring back a finished entry.
    if (shake_.id == id) shake_.handle = h;
}

// The intensity is the amplitude gain itself, not a factor on the present one. It applies at once,
// holds for half the duration and fades over the other half.
Sequence CameraEffectsManager::shake(uint64_t id, float i, float d, bool takeOver) {
    const unsigned mask = bit(kNoise);
    const Values own = begin(mask, takeOver);
    Values strong = own;
    strong[kNoise].x = i;
    write(mask, strong);
    co_await engine::WaitForSeconds{d * 0.5f};
    co_await ramp(mask, strong, settle(mask, own), d * 0.5f);
    end(mask, own);
    if (shake_.id == id) shake_ = {};
}

void CameraEffectsManager::ZoomEffect(float targetFOV, float duration, bool revertAfterDuration,
                                      float holdDuration) {
    if (!ready_) return;
    const bool takeOver = zoom_.id != 0;
    if (takeOver) stopSequence(zoom_.handle);
    const uint64_t id = ++nextId_;
    zoom_ = {{}, id};
    const engine::SequenceHandle h =
        startSequence(zoom(id, targetFOV, duration, revertAfterDuration, holdDuration, takeOver));
    if (zoom_.id == id) zoom_.handle = h;
}

// A zoom that reverts lasts d + hold + d: 0.5 in, 1 held and 0.5 back make 2 seconds. One that
// stays lasts d + hold and counts as zooming until then.
Sequence CameraEffectsManager::zoom(uint64_t id, float target, float d, bool revert, float hold,
                                    bool takeOver) {
    const unsigned mask = bit(kFov);
    Values own = begin(mask, takeOver);
    // A zoom that stays makes its target the field of view to come back to.
    if (!revert) rest_[kFov].x = target;
    Values in = own;
    in[kFov].x = target;
    co_await ramp(mask, own, in, d);
    write(mask, in);
    if (hold > 0.0f) co_await engine::WaitForSeconds{hold};
    if (revert) {
        co_await ramp(mask, in, settle(mask, own), d);
        end(mask, own);
    } else {
        // Nothing to put back but the target itself (another effect on the field of view may still run).
        own[kFov].x = target;
        end(mask, own);
    }
    // Clears only its own entry, never that of a newer zoom.
    if (zoom_.id == id) zoom_ = {};
}

void CameraEffectsManager::ResetToDefaultSettings() {
    if (!ready_) return;
    // Stopped first, so no sequence can write over the defaults. None of them reaches end(), hence
    // the entries and counts are cleared by hand below.
    stopAllSequences();
    zoom_ = {};
    shake_ = {};
    holders_.fill(0);
    Values v{};
    v[kFov].x = defaultFOV;
    v[kNoise].x = defaultNoise;
    v[kOffset] = defaultFollowOffset;
    v[kLookAhead].x = defaultLookAheadTime;
    v[kVerticalDamping].x = defaultVerticalDamping;
    write(~0u, v);
}
