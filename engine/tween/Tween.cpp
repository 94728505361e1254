#include "engine/tween/Tween.h"

#include "engine/core/DrivenValue.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
Tweens& system() {
    return Systems::get<Tweens>();
}
glm::vec4 quatVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Tweens::Record* recordOf(uint64_t id) {
    Tweens* tweens = Systems::find<Tweens>();
    return tweens ? tweens->find(id) : nullptr;
}
} // namespace

Tween Tween::position(Object& target, const glm::vec3& to, float duration) {
    return system().add(TweenKind::Position, &target, nullptr, glm::vec4(to, 0), duration);
}
Tween Tween::localPosition(Object& target, const glm::vec3& to, float duration) {
    return system().add(TweenKind::LocalPosition, &target, nullptr, glm::vec4(to, 0), duration);
}
Tween Tween::rotation(Object& target, const glm::quat& to, float duration) {
    return system().add(TweenKind::Rotation, &target, nullptr, quatVec(to), duration);
}
Tween Tween::localRotation(Object& target, const glm::quat& to, float duration) {
    return system().add(TweenKind::LocalRotation, &target, nullptr, quatVec(to), duration);
}
Tween Tween::localEulerAngles(Object& target, const glm::vec3& to, float duration) {
    return system().add(TweenKind::LocalEulerAngles, &target, nullptr, glm::vec4(to, 0), duration);
}
Tween Tween::scale(Object& target, const glm::vec3& to, float duration) {
    return system().add(TweenKind::Scale, &target, nullptr, glm::vec4(to, 0), duration);
}
Tween Tween::anchoredPosition(Component& target, const glm::vec2& to, float duration) {
    return system().add(TweenKind::AnchoredPosition, nullptr, &target, glm::vec4(to, 0, 0), duration);
}
Tween Tween::color(Component& target, const engine::Color& to, float duration) {
    return system().add(TweenKind::Color, nullptr, &target, to.vec(), duration);
}
Tween Tween::alpha(Component& target, float to, float duration) {
    return system().add(TweenKind::Alpha, nullptr, &target, glm::vec4(to, 0, 0, 0), duration);
}
Tween Tween::fontSize(Component& target, float to, float duration) {
    return system().add(TweenKind::FontSize, nullptr, &target, glm::vec4(to, 0, 0, 0), duration);
}
Tween Tween::drive(Object& target, TweenKind kind, const glm::vec4& to, float duration) {
    Component* holder = nullptr;
    if (!DrivenValue::on(target, EnumNames<TweenKind>::names[static_cast<int>(kind)], holder)) return {};
    return system().add(kind, nullptr, holder, to, duration);
}
Tween Tween::value(float from, float to, float duration, std::function<void(float)> setter,
                   Component* owner) {
    Tween t = system().add(TweenKind::Value, nullptr, owner, glm::vec4(to, 0, 0, 0), duration);
    if (auto* r = system().find(t.id_)) {
        r->setter = std::move(setter);
        r->from = glm::vec4(from, 0, 0, 0);
        r->fromGiven = true;
    }
    return t;
}

int Tween::killTweensOf(Object& target) {
    return system().killAll(target);
}

// The overloads pad the unused parts with 0, in the same layout as the target. `fromGiven` stops
// the start value from being read from the target when the tween begins.
Tween& Tween::from(float v) {
    if (auto* r = recordOf(id_)) {
        r->from = glm::vec4(v, 0, 0, 0);
        r->fromGiven = true;
    }
    return *this;
}

Tween& Tween::from(const glm::vec2& v) {
    if (auto* r = recordOf(id_)) {
        r->from = glm::vec4(v, 0, 0);
        r->fromGiven = true;
    }
    return *this;
}

Tween& Tween::from(const glm::vec3& v) {
    if (auto* r = recordOf(id_)) {
        r->from = glm::vec4(v, 0);
        r->fromGiven = true;
    }
    return *this;
}

Tween& Tween::from(const glm::quat& v) {
    if (auto* r = recordOf(id_)) {
        r->from = quatVec(v);
        r->fromGiven = true;
    }
    return *this;
}

Tween& Tween::from(const engine::Color& v) {
    if (auto* r = recordOf(id_)) {
        r->from = v.vec();
        r->fromGiven = true;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (auto* r = recordOf(id_)) {
        r->delay = std::max(0.0f, seconds);
        // Before the start the wait begins anew with the new delay. Once the tween has started,
        // the new delay counts from the next restart.
        if (!r->started) r->delayLeft = r->delay;
    }
    return *this;
}

Tween& Tween::setEase(Ease shape) {
    if (auto* r = recordOf(id_)) {
        r->ease = shape;
    }
    return *this;
}

Tween& Tween::setEase(const AnimationCurve& curve) {
    if (auto* r = recordOf(id_)) {
        r->ease = Ease::Curve;
        // The tween gets its own copy, so later changes to the caller's curve don't reach it.
        r->curve = std::make_shared<AnimationCurve>(curve);
    }
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (auto* r = recordOf(id_)) {
        // Negative counts all become -1, for ever, and 0 becomes 1: -5 gives -1, 0 gives 1 and 3
        // gives 3.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (auto* r = recordOf(id_)) {
        r->relative = relative;
    }
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (auto* r = recordOf(id_)) {
        r->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    if (auto* r = recordOf(id_)) {
        r->autoKill = autoKill;
    }
    return *this;
}

// Adds to the callbacks already there. They run in the order they were added, and again after a
// restart once the tween completes anew.
Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto* r = recordOf(id_)) {
        r->onComplete.push_back(std::move(callback));
    }
    return *this;
}

void Tween::play() {
    if (auto* r = recordOf(id_); r && !r->completed) r->playing = true;
}
void Tween::pause() {
    if (auto* r = recordOf(id_)) r->playing = false;
}
void Tween::restart() {
    if (auto* r = recordOf(id_)) Systems::get<Tweens>().restart(*r);
}
void Tween::complete() {
    if (auto* r = recordOf(id_)) Systems::get<Tweens>().complete(*r);
}
void Tween::kill(bool complete) {
    auto* r = recordOf(id_);
    if (!r) return;
    if (complete) Systems::get<Tweens>().complete(*r);
    if (auto* still = recordOf(id_)) Systems::get<Tweens>().kill(*still);
}
bool Tween::isActive() const {
    return recordOf(id_) != nullptr;
}
bool Tween::isPlaying() const {
    auto* r = recordOf(id_);
    return r && r->playing && !r->completed;
}
bool Tween::isComplete() const {
    auto* r = recordOf(id_);
    return r && r->completed;
}
float Tween::elapsed() const {
    auto* r = recordOf(id_);
    return r ? r->elapsed : 0.0f;
}
int Tween::completedLoops() const {
    auto* r = recordOf(id_);
    return r ? r->loopsDone : 0;
}

} // namespace engine
