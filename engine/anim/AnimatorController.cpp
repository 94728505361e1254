#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Systems.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// The sum is kept unsigned because it relies on wrapping at 32 bits, which is undefined for a
// signed int. The cast at the end keeps the bit pattern, so about half of all hashes are negative:
// the empty name gives 2166136261, returned as -2128831035. A negative hash is therefore a normal
// value and cannot serve as a "none" marker.
int animatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Going through uint8_t keeps bytes above 127 from being sign-extended where char is
        // signed; otherwise a non-ASCII name would hash differently from one platform to another.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

// Errors name the file and the field.
struct FieldReader {
    const std::string& file;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw SceneError(file + ": field \"" + field + "\": " + what);
    }
    // Refuses a misspelt key instead of silently ignoring it. `j` must already be known to be an
    // object, as the iterators of other JSON values have no key(). With `at` "layers[0]" and a
    // stray key "wieght", the error names "layers[0].wieght"; at the top level the key stands
    // alone.
    void onlyKeys(const json& j, const std::string& at, std::initializer_list<const char*> keys) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) fail(at.empty() ? it.key() : at + "." + it.key(), "unknown key");
        }
    }
    float number(const json& j, const std::string& at) const {
        if (!j.is_number()) fail(at, "expected a number, found " + j.dump());
        return j.get<float>();
    }
    // Returns a reference into the document, not a copy, so it is valid only while the document
    // lives.
    const std::string& string(const json& j, const std::string& at) const {
        if (!j.is_string()) fail(at, "expected a name, found " + j.dump());
        return j.get_ref<const std::string&>();
    }
};

const char* typeName(AnimatorController::ParamType t) {
    switch (t) {
    case AnimatorController::ParamType::Float:
        return "Float";
    case AnimatorController::ParamType::Int:
        return "Int";
    case AnimatorController::ParamType::Bool:
        return "Bool";
    case AnimatorController::ParamType::Trigger:
        return "Trigger";
    }
    return "?";
}

} // namespace

// The first match is the only one, because fromJson refuses two parameters with the same hash.
int AnimatorController::findParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// A layer out of range gives -1, the same answer as an unknown state, so callers need only one
// test.
int AnimatorController::findState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Reads a controller file piece by piece: clips, parameters, the layers' states, then their transitions
// (which may name any state of their layer), then the bindings of what the clips move.
class AnimatorController::Reader {
public:
    Reader(const std::string& file, const ClipSetLoader& loadClips)
        : in_{file}, loadClips_(loadClips), c_(std::make_shared<AnimatorController>()) {
        c_->file_ = file;
    }

    std::shared_ptr<const AnimatorController> read(const json& doc) {
        if (!doc.is_object()) in_.fail("", "a controller file holds an object with \"layers\"");
        in_.onlyKeys(doc, "", {"clips", "parameters", "layers"});
        if (doc.contains("clips")) readClips(doc["clips"]);
        if (doc.contains("parameters")) readParameters(doc["parameters"]);
        if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
            in_.fail("layers", "a controller needs a list of layers (layer 0 at least)");
        const json& layers = doc["layers"];
        for (size_t li = 0; li < layers.size(); ++li)
            c_->layers_.push_back(readLayer(li, layers[li]));
        for (size_t li = 0; li < layers.size(); ++li)
            readTransitions(c_->layers_[li], layers[li], "layers[" + std::to_string(li) + "]");
        bindTracks();
        return c_;
    }

private:
    // The named clips of every listed clip file (a later file's clip of the same name wins).
    void readClips(const json& list) {
        if (!list.is_array()) in_.fail("clips", "a list of clip files");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "clips[" + std::to_string(i) + "]";
            const std::string& path = in_.string(list[i], at);
            std::shared_ptr<const AnimationClipSet> set;
            try {
                set = loadClips_ ? loadClips_(path) : nullptr;
            } catch (const SceneError& e) {
                in_.fail(at, e.what());
            }
            if (!set) in_.fail(at, "clip file \"" + path + "\" cannot be loaded");
            for (auto& [name, clip] : set->clips())
                named_[name] = clip;
        }
    }

    // The controller's index of a named clip, taken in on first use.
    int useClip(const std::string& name, const std::string& at) {
        auto known = clipIndex_.find(name);
        if (known != clipIndex_.end()) return known->second;
        auto it = named_.find(name);
        if (it == named_.end()) in_.fail(at, "unknown clip \"" + name + "\"");
        const int index = static_cast<int>(c_->clips_.size());
        c_->clips_.push_back(it->second);
        clipIndex_[name] = index;
        return index;
    }

    void readParameters(const json& params) {
        if (!params.is_object()) in_.fail("parameters", "an object of parameters by name");
        for (auto it = params.begin(); it != params.end(); ++it) {
            const std::string at = "parameters." + it.key();
            const Parameter p = readParameter(it.key(), it.value(), at);
            for (auto& other : c_->parameters_)
                if (other.hash == p.hash) in_.fail(at, "two parameters share a name hash");
            c_->parameters_.push_back(p);
        }
    }

    // A parameter is its type's name, or {"type": ..., "default": ...}.
    Parameter readParameter(const std::string& name, const json& j, const std::string& at) {
        Parameter p;
        p.name = name;
        p.hash = animatorHash(p.name);
        const json* typeJson = &j;
        if (j.is_object()) {
            in_.onlyKeys(j, at, {"type", "default"});
            if (!j.contains("type")) in_.fail(at, "a parameter needs a \"type\"");
            typeJson = &j["type"];
        }
        const std::string& type = in_.string(*typeJson, at + ".type");
        if (type == "Float")
            p.type = ParamType::Float;
        else if (type == "Int")
            p.type = ParamType::Int;
        else if (type == "Bool")
            p.type = ParamType::Bool;
        else if (type == "Trigger")
            p.type = ParamType::Trigger;
        else
            in_.fail(at + ".type", "a parameter type is Float, Int, Bool or Trigger, found \"" + type + "\"");
        if (!j.is_object() || !j.contains("default")) return p;
        const json& d = j["default"];
        const std::string dat = at + ".default";
        switch (p.type) {
        case ParamType::Float:
            p.defaultFloat = in_.number(d, dat);
            break;
        case ParamType::Int:
            if (!d.is_number_integer()) in_.fail(dat, "expected a whole number");
            p.defaultInt = d.get<int>();
            break;
        case ParamType::Bool:
        case ParamType::Trigger:
            if (!d.is_boolean()) in_.fail(dat, "expected true or false");
            p.defaultBool = d.get<bool>();
            break;
        }
        return p;
    }

    int parameterOf(const json& j, const std::string& at) const {
        const std::string& name = in_.string(j, at);
        const int i = c_->findParameter(animatorHash(name));
        if (i < 0) in_.fail(at, "unknown parameter \"" + name + "\"");
        return i;
    }
    // A parameter that must be a Float (`role`: "a blend parameter", "a speed parameter").
    int floatParameterOf(const json& j, const std::string& at, const char* role) const {
        const int i = parameterOf(j, at);
        if (c_->parameters_[static_cast<size_t>(i)].type != ParamType::Float)
            in_.fail(at, std::string(role) + " is a Float");
        return i;
    }

    static int stateNamed(const Layer& layer, const std::string& name) {
        int found = -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) found = static_cast<int>(i);
        return found;
    }

    // A layer and its states (their transitions come later).
    Layer readLayer(size_t li, const json& lj) {
        const std::string at = "layers[" + std::to_string(li) + "]";
        if (!lj.is_object()) in_.fail(at, "a layer is an object with \"states\"");
        in_.onlyKeys(lj, at, {"name", "weight", "ikPass", "defaultState", "states", "anyState", "mask"});
        Layer layer;
        layer.name =
            lj.contains("name") ? in_.string(lj["name"], at + ".name") : "Layer " + std::to_string(li);
        layer.weight = li == 0 ? 1.0f : 0.0f;
        if (lj.contains("weight")) layer.weight = in_.number(lj["weight"], at + ".weight");
        layer.ikPass = li == 0;
        if (lj.contains("ikPass")) {
            if (!lj["ikPass"].is_boolean()) in_.fail(at + ".ikPass", "true or false");
            layer.ikPass = lj["ikPass"].get<bool>();
        }
        if (lj.contains("mask")) {
            if (!lj["mask"].is_array()) in_.fail(at + ".mask", "a list of object names");
            for (size_t i = 0; i < lj["mask"].size(); ++i)
                layer.mask.push_back(in_.string(lj["mask"][i], at + ".mask[" + std::to_string(i) + "]"));
        }
        if (!lj.contains("states") || !lj["states"].is_object() || lj["states"].empty())
            in_.fail(at + ".states", "a layer needs an object of states by name");
        for (auto s = lj["states"].begin(); s != lj["states"].end(); ++s)
            layer.states.push_back(readState(s.key(), *s, at + ".states." + s.key()));
        if (lj.contains("defaultState")) {
            const std::string& name = in_.string(lj["defaultState"], at + ".defaultState");
            layer.defaultState = stateNamed(layer, name);
            if (layer.defaultState < 0) in_.fail(at + ".defaultState", "unknown state \"" + name + "\"");
        } else if (layer.states.size() > 1) {
            in_.fail(at + ".defaultState", "a layer of several states names its default state");
        }
        return layer;
    }

    // A state: one clip, or motions blended by a Float parameter; its speed.
    State readState(const std::string& name, const json& s, const std::string& sat) {
        if (!s.is_object()) in_.fail(sat, "a state is an object");
        in_.onlyKeys(s, sat, {"clip", "blend", "motions", "speed", "speedParameter", "transitions"});
        State state;
        state.name = name;
        state.hash = animatorHash(state.name);
        if (s.contains("clip") && s.contains("motions"))
            in_.fail(sat, "a state has a clip or motions, not both");
        if (s.contains("clip"))
            state.motions.push_back({useClip(in_.string(s["clip"], sat + ".clip"), sat + ".clip"), 0});
        if (s.contains("motions")) {
            if (!s.contains("blend"))
                in_.fail(sat + ".blend", "a state with motions names its blend parameter");
            const json& motions = s["motions"];
            if (!motions.is_array() || motions.empty())
                in_.fail(sat + ".motions", "a list of [threshold, clip]");
            for (size_t m = 0; m < motions.size(); ++m) {
                const std::string mat = sat + ".motions[" + std::to_string(m) + "]";
                const json& mj = motions[m];
                if (!mj.is_array() || mj.size() != 2) in_.fail(mat, "a motion is [threshold, clip]");
                Motion motion{useClip(in_.string(mj[1], mat), mat), in_.number(mj[0], mat)};
                if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold)
                    in_.fail(mat, "thresholds must rise from one motion to the next");
                state.motions.push_back(motion);
            }
            state.blendParameter = floatParameterOf(s["blend"], sat + ".blend", "a blend parameter");
        } else if (s.contains("blend")) {
            in_.fail(sat + ".blend", "a blend needs \"motions\"");
        }
        if (s.contains("speed")) state.speed = in_.number(s["speed"], sat + ".speed");
        if (s.contains("speedParameter"))
            state.speedParameter =
                floatParameterOf(s["speedParameter"], sat + ".speedParameter", "a speed parameter");
        return state;
    }

    // The transitions of a layer's states, then its any-state transitions.
    void readTransitions(Layer& layer, const json& lj, const std::string& at) {
        size_t si = 0;
        for (auto s = lj["states"].begin(); s != lj["states"].end(); ++s, ++si) {
            if (!s->contains("transitions")) continue;
            const std::string tat = at + ".states." + s.key() + ".transitions";
            const json& list = (*s)["transitions"];
            if (!list.is_array()) in_.fail(tat, "a list of transitions");
            for (size_t ti = 0; ti < list.size(); ++ti)
                layer.states[si].transitions.push_back(
                    readTransition(layer, list[ti], tat + "[" + std::to_string(ti) + "]"));
        }
        if (!lj.contains("anyState")) return;
        const json& list = lj["anyState"];
        if (!list.is_array()) in_.fail(at + ".anyState", "a list of transitions");
        for (size_t ti = 0; ti < list.size(); ++ti) {
            const std::string tat = at + ".anyState[" + std::to_string(ti) + "]";
            Transition t = readTransition(layer, list[ti], tat);
            if (t.conditions.empty()) in_.fail(tat, "an any-state transition needs a condition");
            layer.anyState.push_back(t);
        }
    }

    Transition readTransition(const Layer& layer, const json& tj, const std::string& at) {
        if (!tj.is_object()) in_.fail(at, "a transition is an object with \"to\"");
        in_.onlyKeys(tj, at, {"to", "when", "duration", "offset", "exitTime", "canTransitionToSelf"});
        Transition t;
        if (!tj.contains("to")) in_.fail(at + ".to", "a transition names the state it goes \"to\"");
        const std::string& to = in_.string(tj["to"], at + ".to");
        t.to = stateNamed(layer, to);
        if (t.to < 0) in_.fail(at + ".to", "unknown state \"" + to + "\"");
        if (tj.contains("duration"))
            t.duration = std::max(0.0f, in_.number(tj["duration"], at + ".duration"));
        if (tj.contains("offset")) t.offset = in_.number(tj["offset"], at + ".offset");
        if (tj.contains("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = in_.number(tj["exitTime"], at + ".exitTime");
            if (t.exitTime < 0) in_.fail(at + ".exitTime", "an exit time is 0 or more");
        }
        if (tj.contains("canTransitionToSelf")) {
            if (!tj["canTransitionToSelf"].is_boolean())
                in_.fail(at + ".canTransitionToSelf", "true or false");
            t.canTransitionToSelf = tj["canTransitionToSelf"].get<bool>();
        }
        if (tj.contains("when")) {
            const json& when = tj["when"];
            if (!when.is_array()) in_.fail(at + ".when", "a list of conditions");
            for (size_t i = 0; i < when.size(); ++i)
                t.conditions.push_back(readCondition(when[i], at + ".when[" + std::to_string(i) + "]"));
        }
        if (t.conditions.empty() && !t.hasExitTime)
            in_.fail(at, "a transition needs a condition (\"when\") or an \"exitTime\"");
        return t;
    }

    // [trigger], [bool], [bool, true|false] or [number, ">"|"<"|"=="|"!=", value].
    Condition readCondition(const json& cj, const std::string& cat) const {
        if (!cj.is_array() || cj.empty() || cj.size() > 3) in_.fail(cat, "a condition is [parameter, ...]");
        Condition cond;
        cond.parameter = parameterOf(cj[0], cat);
        const Parameter& p = c_->parameters_[static_cast<size_t>(cond.parameter)];
        if (p.type == ParamType::Trigger || p.type == ParamType::Bool) {
            if (cj.size() == 3 || (p.type == ParamType::Trigger && cj.size() != 1))
                in_.fail(cat, std::string("a ") + typeName(p.type) + " condition is [\"" + p.name + "\"]" +
                                  (p.type == ParamType::Bool ? " or [\"" + p.name + "\", true|false]" : ""));
            cond.op = Op::If;
            if (cj.size() == 2) {
                if (!cj[1].is_boolean()) in_.fail(cat, "a Bool condition compares with true or false");
                cond.op = cj[1].get<bool>() ? Op::If : Op::IfNot;
            }
            return cond;
        }
        if (cj.size() != 3) in_.fail(cat, "a number condition is [\"" + p.name + "\", \">\", value]");
        const std::string& op = in_.string(cj[1], cat);
        cond.op = op == ">"    ? Op::Greater
                  : op == "<"  ? Op::Less
                  : op == "==" ? Op::Equals
                  : op == "!=" ? Op::NotEqual
                               : Op::If;
        if (cond.op == Op::If) in_.fail(cat, "a comparison is \">\", \"<\", \"==\" or \"!=\"");
        if (p.type == ParamType::Float && (cond.op == Op::Equals || cond.op == Op::NotEqual))
            in_.fail(cat, "a Float is compared with \">\" or \"<\"");
        cond.threshold = in_.number(cj[2], cat);
        return cond;
    }

    // One binding per (object, channel) that any clip moves.
    void bindTracks() {
        c_->trackBindings_.resize(c_->clips_.size());
        for (size_t ci = 0; ci < c_->clips_.size(); ++ci) {
            for (const auto& track : c_->clips_[ci]->tracks) {
                int index = -1;
                for (size_t b = 0; b < c_->bindings_.size(); ++b)
                    if (c_->bindings_[b].path == track.path && c_->bindings_[b].channel == track.channel)
                        index = static_cast<int>(b);
                if (index < 0) {
                    index = static_cast<int>(c_->bindings_.size());
                    c_->bindings_.push_back({track.path, track.channel});
                }
                c_->trackBindings_[ci].push_back(index);
            }
        }
    }

    FieldReader in_;
    const ClipSetLoader& loadClips_;
    std::shared_ptr<AnimatorController> c_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> named_;
    std::map<std::string, int> clipIndex_;
};

std::shared_ptr<const AnimatorController>
AnimatorController::fromJson(const json& doc, const std::string& file, const ClipSetLoader& loadClips) {
    return Reader(file, loadClips).read(doc);
}

void read(Fields& f, const json& j, AnimatorControllerRef& v) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) f.fail("expected a controller file path, found " + j.dump());
    v.path = j.get<std::string>();
    try {
        v.controller = Systems::get<AnimationSystem>().controller(v.path);
    } catch (const SceneError& e) {
        f.fail(e.what());
    }
}

// Only the path is saved. An empty path becomes null, which read() turns back into an empty
// reference.
void write(json& j, const AnimatorControllerRef& v) {
    j = v.path.empty() ? json(nullptr) : json(v.path);
}

} // namespace engine
