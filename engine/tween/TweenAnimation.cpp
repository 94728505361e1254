#include "engine/tween/TweenAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"

#include <nlohmann/json.hpp>

namespace engine {

ENGINE_COMPONENT(TweenAnimation);

void read(Fields& f, const nlohmann::json& j, TweenValue& v) {
    // Marks the value as present, so that a start value of 0 differs from none at all.
    v.given = true;
    v.v = glm::vec4(0.0f);
    if (j.is_number()) {
        v.v.x = j.get<float>();
    } else if (j.is_string()) {
        Color c;
        fieldio::read(f, j, c);
        v.v = c.vec();
    } else if (j.is_array() && !j.empty() && j.size() <= 4) {
        // Parts that are not listed stay 0: [1, 2] becomes (1, 2, 0, 0).
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) f.fail("expected numbers, found " + j.dump());
            v.v[static_cast<int>(i)] = j[i].get<float>();
        }
    } else {
        f.fail("expected a number, a list of 2 to 4 numbers or a colour, found " + j.dump());
    }
}

// Writes four numbers whichever form was read, so a colour string comes back as a list.
void write(nlohmann::json& j, const TweenValue& v) {
    j = {v.v.x, v.v.y, v.v.z, v.v.w};
}

void TweenAnimation::fields(Fields& f) {
    f("kind", kind);
    // A Value tween needs a setter function, which these fields cannot supply. The check comes
    // after `kind` has been read, so it sees the file's choice.
    if (f.reading() && kind == TweenKind::Value) f.fail("a tween in a scene moves something of its object");
    f("to", to);
    f("from", from);
    f("relative", relative);
    f("duration", duration);
    f("delay", delay);
    f("ease", ease);
    f("curve", curve);
    f("loops", loops);
    f("loopType", loopType);
    f("autoPlay", autoPlay);
    f("ignoreTimeScale", ignoreTimeScale);
    f("onComplete", onComplete);
}

void TweenAnimation::ops(Ops& o) {
    o("Restart", &TweenAnimation::Restart);
    o("Play", &TweenAnimation::Play);
    o("Pause", &TweenAnimation::Pause);
    o("Kill", &TweenAnimation::Kill);
    o("Complete", &TweenAnimation::Complete);
}

void TweenAnimation::start() {
    if (autoPlay) make();
}

// The object or the moved component may live on without this one, and the tween would go on moving
// it.
void TweenAnimation::onDestroy() {
    tween_.kill();
}

bool TweenAnimation::make() {
    tween_.kill();
    Object& o = object();
    const glm::vec3 v3(to.v);
    switch (kind) {
    case TweenKind::Position:
        tween_ = Tween::position(o, v3, duration);
        break;
    case TweenKind::LocalPosition:
        tween_ = Tween::localPosition(o, v3, duration);
        break;
    case TweenKind::Rotation:
        tween_ = Tween::rotation(o, maths::euler(v3), duration);
        break;
    case TweenKind::LocalRotation:
        tween_ = Tween::localRotation(o, maths::euler(v3), duration);
        break;
    case TweenKind::LocalEulerAngles:
        tween_ = Tween::localEulerAngles(o, v3, duration);
        break;
    case TweenKind::Scale:
        tween_ = Tween::scale(o, v3, duration);
        break;
    case TweenKind::AnchoredPosition:
        tween_ = Tween::drive(o, kind, glm::vec4(to.v.x, to.v.y, 0.0f, 0.0f), duration);
        break;
    case TweenKind::Color:
        tween_ = Tween::drive(o, kind, to.v, duration);
        break;
    case TweenKind::Alpha:
    case TweenKind::FontSize:
        tween_ = Tween::drive(o, kind, glm::vec4(to.v.x, 0.0f, 0.0f, 0.0f), duration);
        break;
    case TweenKind::Value:
        break;
    }
    if (!tween_.isActive()) {
        Log::warning("TweenAnimation on \"" + o.path() + "\": the object has nothing a " +
                     std::string(EnumNames<TweenKind>::names[static_cast<int>(kind)]) + " tween can move");
        return false;
    }
    if (from.given) {
        const glm::vec3 f3(from.v);
        switch (kind) {
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            tween_.from(maths::euler(f3));
            break;
        case TweenKind::Color:
            tween_.from(Color(from.v.x, from.v.y, from.v.z, from.v.w));
            break;
        case TweenKind::AnchoredPosition:
            tween_.from(glm::vec2(from.v));
            break;
        case TweenKind::Alpha:
        case TweenKind::FontSize:
            tween_.from(from.v.x);
            break;
        default:
            tween_.from(f3);
            break;
        }
    }
    tween_.setRelative(relative).setDelay(delay).setLoops(loops, loopType).setUnscaled(ignoreTimeScale);
    tween_.setAutoKill(false);
    if (ease == Ease::Curve)
        tween_.setEase(curve);
    else
        tween_.setEase(ease);
    Ref<TweenAnimation> self(this);
    tween_.onComplete([self] {
        if (self) self->onComplete.invoke();
    });
    return true;
}

void TweenAnimation::Restart() {
    if (tween_.isActive())
        tween_.restart();
    else
        make();
}

// Resumes a paused tween. One that has completed is still active, so it is neither resumed nor
// made again; Restart() does that.
void TweenAnimation::Play() {
    if (tween_.isActive())
        tween_.play();
    else
        make();
}

void TweenAnimation::Pause() {
    tween_.pause();
}

void TweenAnimation::Kill() {
    tween_.kill();
}

// Makes the tween first if there is none, so the object can jump to its end state before anything
// was played. If make() fails, the last call does nothing.
void TweenAnimation::Complete() {
    if (!tween_.isActive()) make();
    tween_.complete();
}

} // namespace engine
