#include "engine/tween/Tweens.h"

#include "engine/core/DrivenValue.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
glm::quat toQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 fromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
bool isRotation(TweenKind k) {
    return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}
// The kinds that drive a component's value, found by the kind's name.
bool drivesComponentValue(TweenKind k) {
    return k == TweenKind::AnchoredPosition || k == TweenKind::Color || k == TweenKind::Alpha ||
           k == TweenKind::FontSize;
}
} // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tween Tweens::add(TweenKind kind, Object* object, Component* component, const glm::vec4& to, float duration) {
    const DrivenValue* value = nullptr;
    if (drivesComponentValue(kind)) {
        value = component ? DrivenValue::of(*component, EnumNames<TweenKind>::names[static_cast<int>(kind)])
                          : nullptr;
        if (!value) return {}; // nothing of that kind to drive: an ended handle
    }
    auto r = std::make_unique<Record>();
    r->value = value;
    r->id = nextId_++;
    r->kind = kind;
    r->object.reset(object);
    r->component.reset(component);
    r->tiedToComponent = component != nullptr;
    r->givenTo = to;
    r->duration = std::max(0.0f, duration);
    byId_[r->id] = r.get();
    const uint64_t id = r->id;
    records_.push_back(std::move(r));
    return Tween(id);
}

Tweens::Record* Tweens::find(uint64_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->killed ? nullptr : it->second;
}

const Tweens::Record* Tweens::find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->killed ? nullptr : it->second;
}

// Paused tweens count too, and so do completed ones that were kept.
size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto& r : records_)
        n += r->killed ? 0 : 1;
    return n;
}

bool Tweens::targetAlive(const Record& r) const {
    switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
    case TweenKind::LocalEulerAngles:
    case TweenKind::Scale:
        return static_cast<bool>(r.object);
    case TweenKind::Value:
        return !r.tiedToComponent || static_cast<bool>(r.component);
    default:
        return static_cast<bool>(r.component);
    }
}

glm::vec4 Tweens::read(const Record& r) const {
    switch (r.kind) {
    case TweenKind::Position:
        return glm::vec4(r.object->transform().position(), 0.0f);
    case TweenKind::LocalPosition:
        return glm::vec4(r.object->transform().localPosition(), 0.0f);
    case TweenKind::Rotation:
        return fromQuat(r.object->transform().rotation());
    case TweenKind::LocalRotation:
        return fromQuat(r.object->transform().localRotation());
    case TweenKind::LocalEulerAngles:
        return glm::vec4(r.object->transform().localEulerAngles(), 0.0f);
    case TweenKind::Scale:
        return glm::vec4(r.object->transform().localScale(), 0.0f);
    case TweenKind::AnchoredPosition:
    case TweenKind::Color:
    case TweenKind::Alpha:
    case TweenKind::FontSize:
        if (r.value && r.component) return r.value->read(*r.component);
        break;
    case TweenKind::Value:
        break;
    }
    return r.from;
}

void Tweens::write(Record& r, const glm::vec4& v) {
    switch (r.kind) {
    case TweenKind::Position:
        r.object->transform().setPosition(glm::vec3(v));
        break;
    case TweenKind::LocalPosition:
        r.object->transform().setLocalPosition(glm::vec3(v));
        break;
    case TweenKind::Rotation:
        r.object->transform().setRotation(glm::normalize(toQuat(v)));
        break;
    case TweenKind::LocalRotation:
        r.object->transform().setLocalRotation(glm::normalize(toQuat(v)));
        break;
    case TweenKind::LocalEulerAngles:
        r.object->transform().setLocalEulerAngles(glm::vec3(v));
        break;
    case TweenKind::Scale:
        r.object->transform().setLocalScale(glm::vec3(v));
        break;
    case TweenKind::AnchoredPosition:
    case TweenKind::Color:
    case TweenKind::Alpha:
    case TweenKind::FontSize:
        if (r.value && r.component) r.value->write(*r.component, v);
        break;
    case TweenKind::Value:
        if (r.setter) r.setter(v.x);
        break;
    }
}

// Runs once, when the delay is over, so the start value is what the target has at that moment. A
// restart doesn't call it again.
void Tweens::begin(Record& r) {
    if (!r.fromGiven) r.from = read(r);
    if (isRotation(r.kind)) {
        const glm::quat f = glm::normalize(toQuat(r.from)), g = glm::normalize(toQuat(r.givenTo));
        // A relative rotation is multiplied on the right, which turns the target about its own
        // axes as they are at the start.
        r.to = fromQuat(r.relative ? f * g : g);
    } else {
        r.to = r.relative ? r.from + r.givenTo : r.givenTo;
    }
    // Incremental loops shift from and to, so the first pair is kept for restart() and complete().
    r.firstFrom = r.from;
    r.firstTo = r.to;
    r.started = true;
}

void Tweens::apply(Record& r, float progress) {
    // Reversing comes before easing, so a backward loop retraces the forward one: a quarter of the
    // way in, it is eased as progress 0.75.
    if (r.backward) progress = 1.0f - progress;
    float e = r.ease == Ease::Curve && r.curve ? r.curve->evaluate(progress) : ease(r.ease, progress);
    // Exact ends, whatever the shape does on the way.
    if (progress <= 0.0f) e = 0.0f;
    if (progress >= 1.0f) e = 1.0f;
    if (isRotation(r.kind)) {
        glm::quat a = toQuat(r.from), b = toQuat(r.to);
        // q and -q are the same rotation. Flipping the sign makes slerp take the shorter way.
        if (glm::dot(a, b) < 0) b = -b;
        write(r, e <= 0.0f ? r.from : e >= 1.0f ? r.to : fromQuat(glm::normalize(glm::slerp(a, b, e))));
    } else {
        write(r, e <= 0.0f ? r.from : e >= 1.0f ? r.to : r.from + (r.to - r.from) * e);
    }
}

// The state is set before the callbacks run, so that a callback which restarts the tween isn't
// overridden afterwards.
void Tweens::finish(Record& r) {
    r.completed = true;
    r.playing = false;
    // Callbacks may make, restart or kill tweens (this one too): copy them first.
    auto callbacks = r.onComplete;
    const uint64_t id = r.id;
    for (auto& cb : callbacks)
        if (cb) cb();
    Record* still = find(id);
    // A callback may have killed the tween, which find() shows, or restarted it, which clears
    // `completed`; in both cases it is left alone.
    if (still && still->completed && still->autoKill) kill(*still);
}

void Tweens::update(float dt) {
    const float unscaledDt = Time::unscaledDeltaTime();
    const size_t count = records_.size(); // tweens made during the update start next frame
    // Goes by index because callbacks can add records and make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[i];
        if (r.killed) continue;
        // Comes before the check for playing, so paused and completed tweens are dropped too once
        // their target is gone.
        if (!targetAlive(r)) {
            kill(r);
            continue;
        }
        if (!r.playing || r.completed) continue;
        float step = r.unscaled ? unscaledDt : dt;
        // With no time passing, a running tween has nothing to do. One that hasn't started goes
        // on, so without a delay its start value shows even at a standstill.
        if (step <= 0.0f && r.started) continue;
        if (r.delayLeft > 0.0f) {
            r.delayLeft -= step;
            if (r.delayLeft > 0.0f) continue;
            // The time left over from the delay goes into the tween: with 0.1 s to wait and a step
            // of 0.25 s it starts 0.15 s in.
            step = -r.delayLeft;
            r.delayLeft = 0.0f;
        }
        if (!r.started) begin(r);
        r.elapsed += step;
        bool done = false;
        // Loops that ended within this frame; a loop of no length ends once per frame.
        while (r.elapsed >= r.duration - 1e-6f) {
            ++r.loopsDone;
            if (r.loops >= 0 && r.loopsDone >= r.loops) {
                r.elapsed = r.duration;
                done = true;
                break;
            }
            // The surplus carries over into the next loop: at duration 0.5 an elapsed 1.2 ends two
            // loops and leaves 0.2, so progress is 0.4. The max guards against the small tolerance
            // making it negative.
            r.elapsed = r.duration > 0.0f ? std::max(0.0f, r.elapsed - r.duration) : 0.0f;
            switch (r.loopType) {
            case LoopType::Restart:
                break;
            case LoopType::Yoyo:
                r.backward = !r.backward;
                break;
            case LoopType::Incremental:
                if (isRotation(r.kind)) {
                    const glm::quat f = toQuat(r.from), t = toQuat(r.to);
                    // The turn from f to t in f's own axes; applying it again after t continues by
                    // the same change.
                    const glm::quat delta = glm::inverse(f) * t;
                    r.from = r.to;
                    r.to = fromQuat(glm::normalize(t * delta));
                } else {
                    // A tween from 0 to 10 goes on from 10 to 20.
                    const glm::vec4 delta = r.to - r.from;
                    r.from = r.to;
                    r.to += delta;
                }
                break;
            }
            // With no duration the loop condition would stay true, and endless loops would never
            // leave this frame.
            if (r.duration <= 0.0f) break;
        }
        apply(r, done || r.duration <= 0.0f ? 1.0f : r.elapsed / r.duration);
        if (done) finish(r);
    }
    compact();
}

// The delay counts again, but the start value isn't read again.
void Tweens::restart(Record& r) {
    r.loopsDone = 0;
    r.elapsed = 0.0f;
    r.backward = false;
    r.completed = false;
    r.playing = true;
    r.delayLeft = r.delay;
    // A tween that hasn't started has no saved values yet; begin() will set them after the delay.
    if (r.started && targetAlive(r)) {
        r.from = r.firstFrom;
        r.to = r.firstTo;
        apply(r, 0.0f);
    }
}

void Tweens::complete(Record& r) {
    if (r.completed) return;
    if (!targetAlive(r)) {
        kill(r);
        return;
    }
    // Jumping to the end during the delay still needs a start and an end value.
    if (!r.started) begin(r);
    r.delayLeft = 0.0f;
    if (r.loops < 0) {
        apply(r, 1.0f); // a tween for ever has no last loop: it ends where this loop would
    } else {
        // Where the last loop ends: back at the start after an even number of back-and-forth loops,
        // further on after incremental ones.
        r.from = r.firstFrom;
        r.to = r.firstTo;
        r.backward = r.loopType == LoopType::Yoyo && (r.loops % 2) == 0;
        if (r.loopType == LoopType::Incremental && !isRotation(r.kind)) {
            // From 0 to 10 in 3 loops the shift is 20, so the last loop runs from 20 to 30 and the
            // tween ends at 30.
            const glm::vec4 delta = (r.firstTo - r.firstFrom) * static_cast<float>(r.loops - 1);
            r.from += delta;
            r.to += delta;
        }
        apply(r, 1.0f);
        r.loopsDone = r.loops;
    }
    r.elapsed = r.duration;
    finish(r);
}

// Handles stop finding the tween at once, while references to the record that are in use further
// up the call stack stay valid.
void Tweens::kill(Record& r) {
    r.killed = true;
    r.playing = false;
    byId_.erase(r.id); // the record itself goes at the end of the next update
}

int Tweens::killAll(const Object& target) {
    int n = 0;
    for (auto& r : records_) {
        if (r->killed) continue;
        const Object* o = r->object.get();
        const Component* c = r->component.get();
        // Matches tweens of the object itself and those tied to one of its components. Killing
        // only marks records, so the loop can go on over the same vector.
        if (o == &target || (c && &c->object() == &target)) {
            kill(*r);
            ++n;
        }
    }
    return n;
}

// Frees the killed records, so it must not run while update() is still walking the list. The
// others keep their order.
void Tweens::compact() {
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& r) { return r->killed; }),
                   records_.end());
}

} // namespace engine
