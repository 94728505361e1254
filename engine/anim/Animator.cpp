#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DrivenValue.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Animator);

using PT = AnimatorController::ParamType;

namespace {

// Quaternions travel through the pose vectors as x, y, z, w, so rotations share one vec4 array
// with the other channels.
glm::vec4 quatVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm::quat's constructor takes w first, unlike the vec4 layout used here, so the order of the
// arguments matters.
glm::quat vecQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// The name of the component value a channel drives (registered by the user interface); empty for the
// transform's channels.
std::string_view drivenName(AnimChannel ch) {
    switch (ch) {
    case AnimChannel::AnchoredPosition:
        return "AnchoredPosition";
    case AnimChannel::SizeDelta:
        return "SizeDelta";
    case AnimChannel::Alpha:
        return "Alpha";
    default:
        return {};
    }
}
bool needsComponent(AnimChannel ch) {
    return !drivenName(ch).empty();
}

glm::vec4 readValue(Object& o, Component* c, const DrivenValue* value, AnimChannel ch) {
    Transform& t = o.transform();
    switch (ch) {
    case AnimChannel::Position:
        return glm::vec4(t.localPosition(), 0.0f);
    case AnimChannel::Rotation:
        return quatVec(t.localRotation());
    case AnimChannel::Scale:
        return glm::vec4(t.localScale(), 0.0f);
    case AnimChannel::AnchoredPosition:
    case AnimChannel::SizeDelta:
    case AnimChannel::Alpha:
        return value->read(*c);
    case AnimChannel::GroupAlpha:
        return glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::vec4(0.0f);
}

void writeValue(Object& o, Component* c, const DrivenValue* value, AnimChannel ch, const glm::vec4& v) {
    Transform& t = o.transform();
    switch (ch) {
    case AnimChannel::Position:
        t.setLocalPosition(glm::vec3(v));
        break;
    case AnimChannel::Rotation:
        t.setLocalRotation(vecQuat(v));
        break;
    case AnimChannel::Scale:
        t.setLocalScale(glm::vec3(v));
        break;
    case AnimChannel::AnchoredPosition:
    case AnimChannel::SizeDelta:
    case AnimChannel::Alpha:
        value->write(*c, v);
        break;
    case AnimChannel::GroupAlpha:
        break; // written graphic by graphic (writePose)
    }
}

// A track's value on its rest value.
glm::vec4 compose(AnimChannel ch, const glm::vec4& rest, const glm::vec3& v) {
    // Rotation is applied after the rest rotation, in the rest pose's local frame; scale and alpha
    // multiply, the other channels add. A rest alpha of 0.5 under a track value of 0.5 therefore
    // gives 0.25.
    switch (ch) {
    case AnimChannel::Rotation:
        return quatVec(glm::normalize(vecQuat(rest) * maths::euler(v)));
    case AnimChannel::Scale:
        return glm::vec4(glm::vec3(rest) * v, 0.0f);
    case AnimChannel::Alpha:
    case AnimChannel::GroupAlpha:
        return glm::vec4(rest.x * v.x, 0.0f, 0.0f, 0.0f);
    default:
        return rest + glm::vec4(v, 0.0f);
    }
}

// True when the step from prev to cur passes the point at in any lap, since normalized time keeps
// counting past one. With at 0.9, going from 1.85 to 1.95 gives floor(1.05) = 1 against
// floor(0.95) = 0, so it fires again on the second lap. The first test rejects crossings of whole
// laps before at itself, such as -0.1 for the same at.
bool crossed(float prev, float cur, float at) {
    return cur >= at && std::floor(cur - at) > std::floor(prev - at);
}

// Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names the first in that order wins. The starting object itself is not tested.
Object* findByName(Object& under, std::string_view name) {
    for (size_t i = 0; i < under.childCount(); ++i) {
        Object* c = under.child(i);
        if (c->name == name) return c;
        if (Object* deeper = findByName(*c, name)) return deeper;
    }
    return nullptr;
}

// Rows are indexed by AvatarIKGoal's value, as goals_ and the poles in runInverseKinematics() are,
// so all three must keep the same order. Each row runs from the root of the limb to its end.
constexpr HumanBone kLimbs[4][3] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
};

} // namespace

// Reading the fields restarts the state machines through use(); writing them leaves the running
// animation alone.
void Animator::fields(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    if (f.reading()) use(controller.controller);
}

void Animator::onEnable() {
    Systems::get<AnimationSystem>().add(this);
    // Switched off and on again: the controller starts afresh, as a new one would.
    if (enabledBefore_ && controller_) use(controller_);
    enabledBefore_ = true;
}

void Animator::onDisable() {
    Systems::get<AnimationSystem>().remove(this);
}

void Animator::setController(const AnimatorControllerRef& ref) {
    controller = ref;
    use(ref.controller);
}

bool Animator::setController(const std::string& path) {
    try {
        AnimatorControllerRef ref;
        ref.path = path;
        ref.controller = Systems::get<AnimationSystem>().controller(path);
        setController(ref);
        return true;
    } catch (const SceneError& e) {
        Log::error(std::string("Animator on \"") + object().path() + "\": " + e.what());
        return false;
    }
}

void Animator::use(std::shared_ptr<const AnimatorController> next) {
    // What the old controller moved goes back to rest; the new one binds at its first frame.
    for (size_t i = 0; i < targets_.size() && controller_; ++i) {
        Target& t = targets_[i];
        Object* o = t.object.get();
        const AnimChannel ch = controller_->bindings()[i].channel;
        if (o && (!needsComponent(ch) || t.component)) writeValue(*o, t.component.get(), t.value, ch, t.rest);
        for (Faded& f : t.group)
            if (Component* c = f.component.get()) f.alpha->write(*c, glm::vec4(f.rest, 0.0f, 0.0f, 0.0f));
    }
    std::vector<Param> values;
    if (next) {
        for (const auto& p : next->parameters()) {
            Param v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.defaultBool;
            // A parameter both controllers have keeps its value.
            if (controller_ && controller_ != next) {
                const int old = controller_->findParameter(p.hash);
                if (old >= 0 && controller_->parameters()[static_cast<size_t>(old)].type == p.type)
                    v = params_[static_cast<size_t>(old)];
            }
            values.push_back(v);
        }
    }
    params_ = std::move(values);
    controller_ = std::move(next);
    bound_ = false;
    targets_.clear();
    resetStates();
}

// Puts each layer in its default state with the weight from the controller and drops a running
// match. The pose vectors are left empty until bind() or evaluate() sizes them; startFade() reads
// an empty one as nothing shown yet.
void Animator::resetStates() {
    layers_.clear();
    match_.active = false;
    if (!controller_) return;
    for (const auto& l : controller_->layers()) {
        LayerRun run;
        run.state = l.defaultState;
        run.weight = l.weight;
        layers_.push_back(run);
    }
    layerPose_.assign(layers_.size(), {});
    snapshots_.assign(layers_.size(), {});
}

// An empty path means the animator's own object, a path with a slash is followed from it, and a
// bare name is searched for at any depth below it.
Object* Animator::resolve(const std::string& path) const {
    if (path.empty()) return &object();
    if (path.find('/') != std::string::npos) return object().findChild(path);
    return findByName(object(), path);
}

void Animator::bind() {
    bound_ = true;
    targets_.clear();
    const auto& bindings = controller_->bindings();
    auto restOf = [this](Object& o, Component* c, const DrivenValue* value, AnimChannel ch) {
        for (auto& r : rests_)
            if (r.object.get() == &o && r.channel == static_cast<int>(ch)) return r.value;
        const glm::vec4 v = readValue(o, c, value, ch);
        rests_.push_back({Ref<Object>(&o), static_cast<int>(ch), v});
        return v;
    };
    for (const auto& b : bindings) {
        Target t;
        if (Object* o = resolve(b.path)) {
            Component* c = nullptr;
            const DrivenValue* value =
                needsComponent(b.channel) ? DrivenValue::on(*o, drivenName(b.channel), c) : nullptr;
            if (!needsComponent(b.channel) || c) {
                t.object.reset(o);
                t.component.reset(c);
                t.value = value;
                t.rest = restOf(*o, c, value, b.channel);
            }
            if (b.channel == AnimChannel::GroupAlpha)
                for (Component* g : o->getComponentsInChildren<Component>(true))
                    if (const DrivenValue* alpha = DrivenValue::of(*g, "Alpha"))
                        t.group.push_back(
                            {Ref<Component>(g), alpha, restOf(g->object(), g, alpha, AnimChannel::Alpha).x});
        }
        if (!t.object && b.channel == AnimChannel::Rotation) t.rest = quatVec(glm::quat(1, 0, 0, 0));
        if (!t.object && channelMultiplies(b.channel)) t.rest = glm::vec4(1.0f);
        targets_.push_back(t);
    }
    // What each layer may override: what its clips move, within its mask.
    const auto& layers = controller_->layers();
    layerMoves_.assign(layers.size(), std::vector<char>(bindings.size(), 0));
    for (size_t l = 0; l < layers.size(); ++l) {
        for (const auto& s : layers[l].states)
            for (const auto& m : s.motions)
                for (int b : controller_->trackBindings(m.clip))
                    layerMoves_[l][static_cast<size_t>(b)] = 1;
        if (!layers[l].mask.empty())
            for (size_t b = 0; b < bindings.size(); ++b)
                if (std::find(layers[l].mask.begin(), layers[l].mask.end(), bindings[b].path) ==
                    layers[l].mask.end())
                    layerMoves_[l][b] = 0;
    }
    // The humanoid bones; those no clip turns are put back to rest before inverse kinematics, so that a
    // limb a goal bent is straight again once the goal lets go.
    looseBones_.clear();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const std::string_view name = humanBoneName(static_cast<HumanBone>(i));
        Object* bone = findByName(object(), name);
        bones_[i].reset(bone);
        if (!bone) continue;
        bool turned = false;
        for (size_t b = 0; b < bindings.size(); ++b)
            turned =
                turned || (targets_[b].object.get() == bone && bindings[b].channel == AnimChannel::Rotation);
        if (!turned)
            looseBones_.push_back(
                {Ref<Object>(bone), vecQuat(restOf(*bone, nullptr, nullptr, AnimChannel::Rotation))});
    }
    pose_.assign(bindings.size(), glm::vec4(0.0f));
    for (auto& lp : layerPose_)
        lp.assign(bindings.size(), glm::vec4(0.0f));
}

// --- Parameters -----------------------------------------------------------------------------------------

const Animator::Param* Animator::param(int hash, std::string_view name, PT type) const {
    // The single lookup behind all getters and setters. It returns null without a controller, for
    // an unknown hash and for a wrong type, so callers must test the pointer. Only the last two
    // log a warning, and just once per hash, which keeps a call made every frame from flooding the
    // log.
    if (!controller_) return nullptr;
    const int i = controller_->findParameter(hash);
    const bool known = i >= 0;
    const bool typed = known && controller_->parameters()[static_cast<size_t>(i)].type == type;
    if (typed) return &params_[static_cast<size_t>(i)];
    if (std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        std::string what = "with hash " + std::to_string(hash);
        // Callers that pass only a hash give an empty name, and the message then shows the number
        // instead.
        if (!name.empty()) what.assign(1, '"').append(name).append(1, '"');
        Log::warning("Animator on \"" + object().path() + "\": " +
                     (known ? "parameter " + what + " is not of the type asked for"
                            : "no parameter " + what + " in " + controller_->file()));
    }
    return nullptr;
}

// Shares the const lookup; casting const away is sound because this overload is only called on a
// non-const Animator.
Animator::Param* Animator::param(int hash, std::string_view name, PT type) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->param(hash, name, type));
}

// Setters do nothing when param() finds no match, and getters fall back to false or zero. The
// overloads taking a hash skip hashing the name but lose it for the warning text.
void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(stringToHash(name), name, PT::Bool)) p->b = value;
}
void Animator::setBool(int hash, bool value) {
    if (Param* p = param(hash, {}, PT::Bool)) p->b = value;
}
bool Animator::getBool(std::string_view name) const {
    const Param* p = param(stringToHash(name), name, PT::Bool);
    return p && p->b;
}
bool Animator::getBool(int hash) const {
    const Param* p = param(hash, {}, PT::Bool);
    return p && p->b;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = param(stringToHash(name), name, PT::Float)) p->f = value;
}
void Animator::setFloat(int hash, float value) {
    if (Param* p = param(hash, {}, PT::Float)) p->f = value;
}
float Animator::getFloat(std::string_view name) const {
    const Param* p = param(stringToHash(name), name, PT::Float);
    return p ? p->f : 0.0f;
}
float Animator::getFloat(int hash) const {
    const Param* p = param(hash, {}, PT::Float);
    return p ? p->f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Param* p = param(stringToHash(name), name, PT::Int)) p->i = value;
}
void Animator::setInteger(int hash, int value) {
    if (Param* p = param(hash, {}, PT::Int)) p->i = value;
}
int Animator::getInteger(std::string_view name) const {
    const Param* p = param(stringToHash(name), name, PT::Int);
    return p ? p->i : 0;
}
int Animator::getInteger(int hash) const {
    const Param* p = param(hash, {}, PT::Int);
    return p ? p->i : 0;
}
// A trigger is a bool that stays set until a transition with it among its conditions is taken,
// resetTrigger() clears it or the parameters are reset, so it can be raised before the state that
// waits for it is reached.
void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(stringToHash(name), name, PT::Trigger)) p->b = true;
}
void Animator::setTrigger(int hash) {
    if (Param* p = param(hash, {}, PT::Trigger)) p->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(stringToHash(name), name, PT::Trigger)) p->b = false;
}
void Animator::resetTrigger(int hash) {
    if (Param* p = param(hash, {}, PT::Trigger)) p->b = false;
}

// Tests the name only, whatever the type, and logs no warning, so it suits probing for optional
// parameters.
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(stringToHash(name)) >= 0;
}

// --- States ---------------------------------------------------------------------------------------------

float Animator::stateLength(int layer, int state) const {
    // Seconds for one lap of the state. A state without motions counts as one second long, so its
    // normalized time still advances and exit times still work.
    const auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (s.motions.empty()) return 1.0f;
    const auto& clips = controller_->clips();
    auto lengthOf = [&](size_t m) { return clips[static_cast<size_t>(s.motions[m].clip)]->length; };
    if (s.motions.size() == 1 || s.blendParameter < 0) return lengthOf(0);
    const float p = params_[static_cast<size_t>(s.blendParameter)].f;
    if (p <= s.motions.front().threshold) return lengthOf(0);
    if (p >= s.motions.back().threshold) return lengthOf(s.motions.size() - 1);
    for (size_t m = 0; m + 1 < s.motions.size(); ++m)
        if (p < s.motions[m + 1].threshold) {
            // The length is blended with the same weight as the poses in sampleState(). With
            // thresholds 0 and 2, lengths 1.0 and 0.6 and a parameter of 0.5, w is 0.25 and the
            // length 0.9. The search relies on thresholds in ascending order.
            const float w =
                (p - s.motions[m].threshold) / (s.motions[m + 1].threshold - s.motions[m].threshold);
            return lengthOf(m) + (lengthOf(m + 1) - lengthOf(m)) * w;
        }
    return lengthOf(0);
}

float Animator::stateSpeed(int layer, int state) const {
    const auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    return s.speed * (s.speedParameter >= 0 ? params_[static_cast<size_t>(s.speedParameter)].f : 1.0f);
}

int Animator::stateIndex(int layer, std::string_view name) const {
    if (!controller_) return -1;
    return controller_->findState(layer, animatorHash(name));
}

// A layer out of range gives a default StateInfo. During a fade this is still the state being
// left, and normalizedTime is not wrapped, so 2.25 means a quarter into the third lap. A blended
// state takes its loop flag from its first motion.
Animator::StateInfo Animator::currentStateInfo(int layer) const {
    StateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
    info.name = s.name;
    info.nameHash = s.hash;
    info.normalizedTime = run.norm;
    info.length = stateLength(layer, run.state);
    info.loop = !s.motions.empty() && controller_->clips()[static_cast<size_t>(s.motions[0].clip)]->loop;
    return info;
}

// Describes the state being faded to; without a running fade the result is a default StateInfo.
Animator::StateInfo Animator::nextStateInfo(int layer) const {
    StateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.next < 0) return info;
    const auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.next)];
    info.name = s.name;
    info.nameHash = s.hash;
    info.normalizedTime = run.nextNorm;
    info.length = stateLength(layer, run.next);
    info.loop = !s.motions.empty() && controller_->clips()[static_cast<size_t>(s.motions[0].clip)]->loop;
    return info;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// Layer 0 is refused because evaluate() uses it as the full base pose and does not read its
// weight.
void Animator::setLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < layerCount())
        layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Cuts to the state by starting a fade of zero seconds, which also ends any fade in progress. An
// unknown state logs a warning on each call, unlike an unknown parameter.
void Animator::play(std::string_view state, int layer, float normalizedTime) {
    const int s = stateIndex(layer, state);
    if (s < 0) {
        if (controller_)
            Log::warning("Animator on \"" + object().path() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    startFade(layer, s, 0.0f, normalizedTime);
}

void Animator::crossFade(std::string_view state, float seconds, int layer, float normalizedOffset) {
    const int s = stateIndex(layer, state);
    if (s < 0) {
        if (controller_)
            Log::warning("Animator on \"" + object().path() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    // A repeated call for the state already being faded to must not restart the fade, or calling
    // this every frame would hold it at its beginning.
    if (layers_[static_cast<size_t>(layer)].next == s) return;
    startFade(layer, s, seconds, normalizedOffset);
}

// Shared by play(), crossFade() and takeTransition(). A layer is fading exactly while next is not
// negative, and fromSnapshot is set only during a fade, so each way out of a fade has to clear
// both.
void Animator::startFade(int layer, int state, float seconds, float offset) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (seconds <= 0.0f) {
        run.state = state;
        run.norm = offset;
        run.next = -1;
        run.fromSnapshot = false;
        return;
    }
    // LayerRun has room for two states, but an interrupted fade involves three poses. The mix last
    // shown is copied as the outgoing side and the former target moves into state, so the picture
    // does not jump. If no pose has been sized yet, that former target fades out instead.
    if (run.next >= 0) {
        // An interrupted fade: the pose shown now fades out, frozen.
        const auto& shown = layerPose_[static_cast<size_t>(layer)];
        run.fromSnapshot = !shown.empty();
        if (run.fromSnapshot) snapshots_[static_cast<size_t>(layer)] = shown;
        run.state = run.next;
        run.norm = run.nextNorm;
    }
    run.next = state;
    run.nextNorm = offset;
    run.fade = 0.0f;
    run.fadeDuration = seconds;
}

// All conditions must hold, and an empty list holds, which lets a transition depend on its exit
// time alone.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    using Op = AnimatorController::Op;
    for (const auto& c : t.conditions) {
        const auto& p = controller_->parameters()[static_cast<size_t>(c.parameter)];
        const Param& v = params_[static_cast<size_t>(c.parameter)];
        // Greater and Less work on ints and floats through this one number, while Equals and
        // NotEqual read only the int member and round the threshold to the nearest integer. If and
        // IfNot read the bool, which triggers share.
        const float number = p.type == PT::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.op) {
        case Op::If:
            ok = v.b;
            break;
        case Op::IfNot:
            ok = !v.b;
            break;
        case Op::Greater:
            ok = number > c.threshold;
            break;
        case Op::Less:
            ok = number < c.threshold;
            break;
        case Op::Equals:
            ok = v.i == static_cast<int>(std::lround(c.threshold));
            break;
        case Op::NotEqual:
            ok = v.i != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::takeTransition(int layer, const AnimatorController::Transition& t) {
    // Only the triggers named by this transition are cleared; others stay set for later
    // transitions. The parameters change before the next layer advances, so a lower layer can use
    // up a trigger that a higher one also waits for.
    for (const auto& c : t.conditions)
        if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == PT::Trigger)
            params_[static_cast<size_t>(c.parameter)].b =
                false; // a trigger is used up by the transition it fires
    startFade(layer, t.to, t.duration, t.offset);
}

// Moves one layer's clocks forward, finishes a fade that has run out, then takes at most one
// transition.
void Animator::advance(int layer, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const auto& spec = controller_->layers()[static_cast<size_t>(layer)];
    // Time does not run backwards here: a negative speed is clamped to a standstill.
    const float step = std::max(0.0f, dt * speed);
    float prev = run.norm;
    // Normalized time grows by the fraction of a lap covered: a step of 0.02 s at state speed 1 in
    // a state of 2 s adds 0.01. Length and speed are read anew each frame, so blend and speed
    // parameters act at once.
    run.norm += step * stateSpeed(layer, run.state) / stateLength(layer, run.state);
    if (run.next >= 0) {
        // Both sides of a fade keep playing, each at its own pace, while the fade itself is
        // measured in seconds scaled by the animator's speed only.
        run.nextNorm += step * stateSpeed(layer, run.next) / stateLength(layer, run.next);
        run.fade += step;
        if (run.fade >= run.fadeDuration - 1e-5f) {
            run.state = run.next;
            run.norm = run.nextNorm;
            run.next = -1;
            run.fromSnapshot = false;
            // norm now belongs to a different state, so the old prev cannot be compared with it.
            // Setting them equal means no exit time counts as crossed in this frame.
            prev = run.norm;
        }
    }
    // During a fade its target counts as the state playing. Otherwise an any-state transition
    // whose condition stays true would start again each frame towards the state it is already
    // entering.
    const int playing = run.next >= 0 ? run.next : run.state;
    // These come first and are tried even during a fade, so they can interrupt it. The first match
    // in list order wins, and the return keeps the layer to one transition per call.
    for (const auto& t : spec.anyState) {
        if (t.to == playing && !t.canTransitionToSelf) continue;
        if (!conditionsHold(t) || (t.hasExitTime && !crossed(prev, run.norm, t.exitTime))) continue;
        takeTransition(layer, t);
        return;
    }
    if (run.next >= 0) return; // a fade runs to its end before the state's own transitions are tried
    for (const auto& t : spec.states[static_cast<size_t>(run.state)].transitions) {
        if (!conditionsHold(t) || (t.hasExitTime && !crossed(prev, run.norm, t.exitTime))) continue;
        takeTransition(layer, t);
        return;
    }
}

// --- Poses ----------------------------------------------------------------------------------------------

void Animator::sampleClip(int clip, float norm, std::vector<glm::vec4>& out) {
    // A looping clip uses the fraction of the lap and others hold their last frame: at norm 2.25 a
    // clip of 2 s is read at 0.5 s when it loops and at 2 s when it does not.
    const AnimationClip& c = *controller_->clips()[static_cast<size_t>(clip)];
    const float t = c.loop ? (norm - std::floor(norm)) * c.length : std::clamp(norm, 0.0f, 1.0f) * c.length;
    const auto& bindings = controller_->trackBindings(clip);
    for (size_t k = 0; k < c.tracks.size(); ++k) {
        const AnimationClip::Track& track = c.tracks[k];
        const size_t b = static_cast<size_t>(bindings[k]);
        // Axes without a curve get the value that leaves the rest value unchanged: one where the
        // channel multiplies, zero where it adds.
        const float neutral = channelMultiplies(track.channel) ? 1.0f : 0.0f;
        glm::vec3 v(neutral);
        for (int a = 0; a < 3; ++a)
            if (track.hasAxis[a]) v[a] = track.axes[a].evaluate(t);
        // Only bindings this clip has tracks for are written, so the caller must have filled out
        // beforehand.
        out[b] = compose(track.channel, targets_[b].rest, v);
    }
}

// Starts from the rest pose, so bindings the state's clips do not move come out at rest rather
// than keeping values from the previous state. out must already be as long as targets_.
void Animator::sampleState(int layer, int state, float norm, std::vector<glm::vec4>& out) {
    for (size_t b = 0; b < targets_.size(); ++b)
        out[b] = targets_[b].rest;
    const auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (s.motions.empty()) return;
    if (s.motions.size() == 1 || s.blendParameter < 0) {
        sampleClip(s.motions[0].clip, norm, out);
        return;
    }
    const float p = params_[static_cast<size_t>(s.blendParameter)].f;
    size_t lo = 0, hi = 0;
    float w = 0.0f;
    // At or beyond either end of the thresholds a single clip plays: the last one here, or the
    // first through the initial lo = hi = 0. In between, lo and hi are the neighbours around the
    // parameter.
    if (p >= s.motions.back().threshold) {
        lo = hi = s.motions.size() - 1;
    } else if (p > s.motions.front().threshold) {
        for (size_t m = 0; m + 1 < s.motions.size(); ++m)
            if (p < s.motions[m + 1].threshold) {
                lo = m;
                hi = m + 1;
                w = (p - s.motions[m].threshold) / (s.motions[m + 1].threshold - s.motions[m].threshold);
                break;
            }
    }
    sampleClip(s.motions[lo].clip, norm, out);
    if (hi != lo && w > 0.0f) {
        // A separate buffer is needed because evaluate() passes scratch_ as out for the incoming
        // state. Both clips are sampled at the same normalized time, which keeps them in step even
        // when their lengths differ.
        scratch2_.resize(targets_.size());
        for (size_t b = 0; b < targets_.size(); ++b)
            scratch2_[b] = targets_[b].rest;
        sampleClip(s.motions[hi].clip, norm, scratch2_);
        mix(out, scratch2_, w, nullptr);
    }
}

// Moves a towards b by w in place. If only is given, bindings with a zero flag keep a's value;
// evaluate() uses this to confine upper layers to what they move.
void Animator::mix(std::vector<glm::vec4>& a, const std::vector<glm::vec4>& b, float w,
                   const std::vector<char>* only) {
    const auto& bindings = controller_->bindings();
    for (size_t i = 0; i < a.size(); ++i) {
        if (only && !(*only)[i]) continue;
        if (bindings[i].channel == AnimChannel::Rotation) {
            glm::vec4 to = b[i];
            // q and -q are the same rotation, so the sign is chosen to blend along the shorter
            // arc. A straight blend shortens the quaternion, hence the normalize.
            if (glm::dot(a[i], to) < 0.0f) to = -to;
            a[i] = glm::normalize(a[i] + (to - a[i]) * w);
        } else {
            a[i] += (b[i] - a[i]) * w;
        }
    }
}

void Animator::writePose() {
    const auto& bindings = controller_->bindings();
    for (size_t b = 0; b < targets_.size(); ++b) {
        Target& t = targets_[b];
        Object* o = t.object.get();
        if (!o) continue;
        Component* c = t.component.get();
        if (needsComponent(bindings[b].channel) && !c) continue;
        writeValue(*o, c, t.value, bindings[b].channel, pose_[b]);
        for (Faded& f : t.group)
            if (Component* g = f.component.get())
                f.alpha->write(*g, glm::vec4(f.rest * pose_[b].x, 0.0f, 0.0f, 0.0f));
    }
    for (auto& loose : looseBones_)
        if (Object* bone = loose.bone.get()) bone->transform().setLocalRotation(loose.rotation);
}

// --- Target matching ------------------------------------------------------------------------------------

void Animator::matchTarget(const glm::vec3& position, const glm::quat& rotation, AvatarTarget target,
                           const MatchTargetWeightMask& mask, float startTime, float endTime) {
    // Takes the window in normalized time of the state that base layer 0 is playing or fading to.
    // The request is ignored without a controller or when the window ends before it starts.
    if (!controller_ || layers_.empty() || endTime < startTime) return;
    const LayerRun& run = layers_[0];
    const int state = run.next >= 0 ? run.next : run.state;
    const float n = run.next >= 0 ? run.nextNorm : run.norm;
    const auto& s = controller_->layers()[0].states[static_cast<size_t>(state)];
    const bool loop =
        !s.motions.empty() && controller_->clips()[static_cast<size_t>(s.motions[0].clip)]->loop;
    // The window is moved into the current lap, or the next if it has already passed. At n = 2.7
    // with a window of 0.2 to 0.5, base goes from 2 to 3 and the match runs from 3.2 to 3.5. A
    // clip that does not loop gets no second chance, so the call returns.
    float base = loop ? std::floor(n) : 0.0f;
    if (n >= base + endTime) {
        if (!loop) return;
        base += 1.0f;
    }
    match_.active = true;
    match_.position = position;
    match_.rotation = glm::normalize(rotation);
    match_.target = target;
    match_.mask = mask;
    match_.start = base + startTime;
    match_.end = base + endTime;
    match_.state = state;
    match_.lastNorm = n;
}

// With complete set, the root is put at the full match at once; otherwise it stays where the match
// has brought it so far.
void Animator::interruptMatchTarget(bool complete) {
    if (match_.active && complete) applyMatch(true);
    match_.active = false;
}

// Moves the root so that the chosen body part reaches the target by the end of the window.
// evaluate() calls it after writePose(), as it needs the bones' positions in this frame's pose.
void Animator::applyMatch(bool snap) {
    if (!match_.active) return;
    const LayerRun& run = layers_[0];
    float n = match_.end; // a snap lands at once
    if (!snap) {
        // The matched state may be fading in or already current, and each case has its own clock.
        // A state that is fading out only as a snapshot is not really playing, so it ends the
        // match.
        if (run.next == match_.state) {
            n = run.nextNorm;
        } else if (run.state == match_.state && !run.fromSnapshot) {
            n = run.norm;
        } else {
            match_.active = false; // another state took over
            return;
        }
    }
    // lastNorm follows the clock before the window opens, so that the first step inside is
    // measured from the start of the window.
    if (n < match_.start) {
        match_.lastNorm = n;
        return;
    }
    const float from = std::max(match_.lastNorm, match_.start);
    const float span = match_.end - from;
    // f is the share of the remaining gap to close now, not of the whole. In a window ending at
    // 0.6, steps from 0.3 to 0.4, 0.5 and 0.6 give 1/3, 1/2 and 1, which closes the gap evenly at
    // full weight. A tiny span would divide by nearly zero, so it closes the gap at once.
    const float f = snap || span <= 1e-6f ? 1.0f : std::clamp((n - from) / span, 0.0f, 1.0f);
    Transform& root = object().transform();
    glm::vec3 point = root.position();
    if (match_.target != AvatarTarget::Root) {
        // Indexed by AvatarTarget's value, so the order must follow that enum; the test above
        // keeps Root from reaching the table. If the rig lacks the bone, the root's own position
        // is matched instead.
        static constexpr HumanBone kBone[] = {HumanBone::Hips,     HumanBone::Hips,
                                              HumanBone::LeftFoot, HumanBone::RightFoot,
                                              HumanBone::LeftHand, HumanBone::RightHand};
        if (Transform* bone = boneTransform(kBone[static_cast<int>(match_.target)])) point = bone->position();
    }
    // The root is shifted by the bone's gap to the target, which carries the bone along with it.
    // The mask weights each axis separately.
    root.setPosition(root.position() + (match_.position - point) * match_.mask.positionXYZWeight * f);
    if (match_.target == AvatarTarget::Root && match_.mask.rotationWeight > 0.0f)
        root.setRotation(maths::slerp(root.rotation(), match_.rotation, f * match_.mask.rotationWeight));
    match_.lastNorm = n;
    if (n >= match_.end) match_.active = false;
}

// --- Inverse kinematics ---------------------------------------------------------------------------------

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    goals_[static_cast<int>(goal)].position = position;
}
// Stored normalized, because it is later used directly as an end point of a slerp.
void Animator::setIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    goals_[static_cast<int>(goal)].rotation = glm::normalize(rotation);
}
// Goals and weights stay as set after they are solved, so a limb is released by setting its
// weights back to zero.
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
glm::vec3 Animator::ikPosition(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].position;
}
glm::quat Animator::ikRotation(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].rotation;
}
float Animator::ikPositionWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].positionWeight;
}
float Animator::ikRotationWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].rotationWeight;
}
void Animator::setLookAtPosition(const glm::vec3& position) {
    lookPosition_ = position;
}
void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookBody_ = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookHead_ = std::clamp(headWeight, 0.0f, 1.0f);
    lookEyes_ = std::clamp(eyesWeight, 0.0f, 1.0f);
    lookClamp_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

Transform* Animator::boneTransform(HumanBone bone) const {
    const int i = static_cast<int>(bone);
    Object* o = bones_[i].get();
    // Before the first bind bones_ is still empty, so the bone is looked up by name on each call.
    // Once bound, an empty entry is taken as absent and not searched for again.
    if (!o && !bound_) o = findByName(object(), humanBoneName(bone));
    return o ? &o->transform() : nullptr;
}

// Lets the behaviours on this object set goals, then solves them on top of the pose. The callbacks
// run once for each layer with an IK pass, but the limbs are solved once, after all of them.
void Animator::runInverseKinematics() {
    const auto& layers = controller_->layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layers[l].ikPass) continue;
        // By index: an entry point may add components.
        for (size_t i = 0; i < object().components().size(); ++i) {
            Component* c = object().components()[i].get();
            if ((c->entryMask() & Behaviour::kAnimatorIK) && c->isActiveAndEnabled())
                static_cast<Behaviour*>(c)->onAnimatorIK(static_cast<int>(l));
            // A callback may have switched this animator off, in which case the solving is skipped
            // too.
            if (!isActiveAndEnabled()) return;
        }
    }
    Transform& root = object().transform();
    const glm::vec3 forward = root.forward(), right = root.right(), up = root.up();
    // Knees bend forward, elbows back and out.
    const glm::vec3 poles[4] = {forward, forward, -forward - right * 0.5f - up * 0.3f,
                                -forward + right * 0.5f - up * 0.3f};
    for (int g = 0; g < 4; ++g) {
        const Goal& goal = goals_[g];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        Transform* upper = boneTransform(kLimbs[g][0]);
        Transform* lower = boneTransform(kLimbs[g][1]);
        Transform* end = boneTransform(kLimbs[g][2]);
        // A rig without the full chain of three bones skips this goal and still gets the others.
        if (!upper || !lower || !end) continue;
        // The limb is bent first, since turning the upper bones also turns the end bone; the goal
        // rotation then has the last word on it.
        LimbSolver::solveTwoBone(*upper, *lower, *end, goal.position, poles[g], goal.positionWeight);
        if (goal.rotationWeight > 0.0f)
            end->setRotation(maths::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
    if (lookWeight_ > 0.0f) {
        // A clamp of 0 allows 180, 0.5 allows 90 and 1 leaves no turn at all.
        const float limit = 180.0f * (1.0f - lookClamp_);
        // The chest comes before the head, because a head below it in the hierarchy moves when the
        // chest turns. The chest takes half its weight: a look weight of 1 and a body weight of
        // 0.6 give 0.3.
        if (Transform* chest = boneTransform(HumanBone::Chest))
            LimbSolver::lookAt(*chest, lookPosition_, lookWeight_ * lookBody_ * 0.5f, limit);
        if (Transform* head = boneTransform(HumanBone::Head))
            LimbSolver::lookAt(*head, lookPosition_, lookWeight_ * lookHead_, limit);
    }
}

// --- The frame ------------------------------------------------------------------------------------------

void Animator::evaluate(float dt) {
    // One frame of the animator. The order matters: binding needs a controller, sampling needs
    // bound targets, and matching and inverse kinematics must follow writePose(), which would
    // otherwise overwrite their changes.
    if (!controller_ || layers_.empty()) return;
    if (!bound_) bind();
    // All layers advance before any is sampled, so every pose in this frame sees the same
    // parameter values, including triggers just used up.
    for (int l = 0; l < layerCount(); ++l)
        advance(l, dt);
    scratch_.resize(targets_.size());
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRun& run = layers_[static_cast<size_t>(l)];
        auto& out = layerPose_[static_cast<size_t>(l)];
        out.resize(targets_.size());
        // During an interrupted fade the frozen pose stands in for the outgoing state. It is
        // copied, not moved, as each frame of the fade needs it again.
        if (run.fromSnapshot)
            out = snapshots_[static_cast<size_t>(l)];
        else
            sampleState(l, run.state, run.norm, out);
        if (run.next >= 0) {
            sampleState(l, run.next, run.nextNorm, scratch_);
            mix(out, scratch_, run.fadeDuration > 0.0f ? run.fade / run.fadeDuration : 1.0f, nullptr);
        }
    }
    // Layer 0 is the whole base pose. Higher layers are laid over it in order, each pulling only
    // the bindings flagged in layerMoves_ by its weight, so a later layer at full weight hides
    // those below it there.
    pose_ = layerPose_[0];
    for (int l = 1; l < layerCount(); ++l) {
        const float w = layers_[static_cast<size_t>(l)].weight;
        if (w > 0.0f) mix(pose_, layerPose_[static_cast<size_t>(l)], w, &layerMoves_[static_cast<size_t>(l)]);
    }
    writePose();
    // Matching moves the root before the limbs are solved, so that hands and feet reach their
    // goals from the root's final place.
    applyMatch();
    runInverseKinematics();
}

} // namespace engine
