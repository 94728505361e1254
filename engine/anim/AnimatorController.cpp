#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Systems.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

int animatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

struct Reader {
    const std::string& file;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw SceneError(file + ": field \"" + field + "\": " + what);
    }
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

int AnimatorController::findParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController>
AnimatorController::fromJson(const json& doc, const std::string& file, const ClipSetLoader& loadClips) {
    Reader r{file};
    auto c = std::make_shared<AnimatorController>();
    c->file_ = file;
    if (!doc.is_object()) r.fail("", "a controller file holds an object with \"layers\"");
    r.onlyKeys(doc, "", {"clips", "parameters", "layers"});

    // Clips: the named clips of every listed clip file (a later file's clip of the same name wins).
    std::map<std::string, std::shared_ptr<const AnimationClip>> named;
    if (doc.contains("clips")) {
        const json& list = doc["clips"];
        if (!list.is_array()) r.fail("clips", "a list of clip files");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "clips[" + std::to_string(i) + "]";
            const std::string& path = r.string(list[i], at);
            std::shared_ptr<const AnimationClipSet> set;
            try {
                set = loadClips ? loadClips(path) : nullptr;
            } catch (const SceneError& e) {
                r.fail(at, e.what());
            }
            if (!set) r.fail(at, "clip file \"" + path + "\" cannot be loaded");
            for (auto& [name, clip] : set->clips())
                named[name] = clip;
        }
    }
    std::map<std::string, int> clipIndex;
    auto useClip = [&](const std::string& name, const std::string& at) {
        auto known = clipIndex.find(name);
        if (known != clipIndex.end()) return known->second;
        auto it = named.find(name);
        if (it == named.end()) r.fail(at, "unknown clip \"" + name + "\"");
        const int index = static_cast<int>(c->clips_.size());
        c->clips_.push_back(it->second);
        clipIndex[name] = index;
        return index;
    };

    // Parameters.
    if (doc.contains("parameters")) {
        const json& params = doc["parameters"];
        if (!params.is_object()) r.fail("parameters", "an object of parameters by name");
        for (auto it = params.begin(); it != params.end(); ++it) {
            const std::string at = "parameters." + it.key();
            Parameter p;
            p.name = it.key();
            p.hash = animatorHash(p.name);
            const json* typeJson = &it.value();
            if (it->is_object()) {
                r.onlyKeys(*it, at, {"type", "default"});
                if (!it->contains("type")) r.fail(at, "a parameter needs a \"type\"");
                typeJson = &(*it)["type"];
            }
            const std::string& type = r.string(*typeJson, at + ".type");
            if (type == "Float")
                p.type = ParamType::Float;
            else if (type == "Int")
                p.type = ParamType::Int;
            else if (type == "Bool")
                p.type = ParamType::Bool;
            else if (type == "Trigger")
                p.type = ParamType::Trigger;
            else
                r.fail(at + ".type",
                       "a parameter type is Float, Int, Bool or Trigger, found \"" + type + "\"");
            if (it->is_object() && it->contains("default")) {
                const json& d = (*it)["default"];
                const std::string dat = at + ".default";
                switch (p.type) {
                case ParamType::Float:
                    p.defaultFloat = r.number(d, dat);
                    break;
                case ParamType::Int:
                    if (!d.is_number_integer()) r.fail(dat, "expected a whole number");
                    p.defaultInt = d.get<int>();
                    break;
                case ParamType::Bool:
                case ParamType::Trigger:
                    if (!d.is_boolean()) r.fail(dat, "expected true or false");
                    p.defaultBool = d.get<bool>();
                    break;
                }
            }
            for (auto& other : c->parameters_)
                if (other.hash == p.hash) r.fail(at, "two parameters share a name hash");
            c->parameters_.push_back(p);
        }
    }
    auto parameterOf = [&](const json& j, const std::string& at) {
        const std::string& name = r.string(j, at);
        const int i = c->findParameter(animatorHash(name));
        if (i < 0) r.fail(at, "unknown parameter \"" + name + "\"");
        return i;
    };

    // Layers.
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
        r.fail("layers", "a controller needs a list of layers (layer 0 at least)");
    const json& layers = doc["layers"];
    // States first, so transitions can name any state of their layer.
    for (size_t li = 0; li < layers.size(); ++li) {
        const std::string at = "layers[" + std::to_string(li) + "]";
        const json& lj = layers[li];
        if (!lj.is_object()) r.fail(at, "a layer is an object with \"states\"");
        r.onlyKeys(lj, at, {"name", "weight", "ikPass", "defaultState", "states", "anyState", "mask"});
        Layer layer;
        layer.name = lj.contains("name") ? r.string(lj["name"], at + ".name") : "Layer " + std::to_string(li);
        layer.weight = li == 0 ? 1.0f : 0.0f;
        if (lj.contains("weight")) layer.weight = r.number(lj["weight"], at + ".weight");
        layer.ikPass = li == 0;
        if (lj.contains("ikPass")) {
            if (!lj["ikPass"].is_boolean()) r.fail(at + ".ikPass", "true or false");
            layer.ikPass = lj["ikPass"].get<bool>();
        }
        if (lj.contains("mask")) {
            if (!lj["mask"].is_array()) r.fail(at + ".mask", "a list of object names");
            for (size_t i = 0; i < lj["mask"].size(); ++i)
                layer.mask.push_back(r.string(lj["mask"][i], at + ".mask[" + std::to_string(i) + "]"));
        }
        if (!lj.contains("states") || !lj["states"].is_object() || lj["states"].empty())
            r.fail(at + ".states", "a layer needs an object of states by name");
        for (auto s = lj["states"].begin(); s != lj["states"].end(); ++s) {
            const std::string sat = at + ".states." + s.key();
            if (!s->is_object()) r.fail(sat, "a state is an object");
            r.onlyKeys(*s, sat, {"clip", "blend", "motions", "speed", "speedParameter", "transitions"});
            State state;
            state.name = s.key();
            state.hash = animatorHash(state.name);
            if (s->contains("clip") && s->contains("motions"))
                r.fail(sat, "a state has a clip or motions, not both");
            if (s->contains("clip"))
                state.motions.push_back({useClip(r.string((*s)["clip"], sat + ".clip"), sat + ".clip"), 0});
            if (s->contains("motions")) {
                if (!s->contains("blend"))
                    r.fail(sat + ".blend", "a state with motions names its blend parameter");
                const json& motions = (*s)["motions"];
                if (!motions.is_array() || motions.empty())
                    r.fail(sat + ".motions", "a list of [threshold, clip]");
                for (size_t m = 0; m < motions.size(); ++m) {
                    const std::string mat = sat + ".motions[" + std::to_string(m) + "]";
                    const json& mj = motions[m];
                    if (!mj.is_array() || mj.size() != 2) r.fail(mat, "a motion is [threshold, clip]");
                    Motion motion{useClip(r.string(mj[1], mat), mat), r.number(mj[0], mat)};
                    if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold)
                        r.fail(mat, "thresholds must rise from one motion to the next");
                    state.motions.push_back(motion);
                }
                state.blendParameter = parameterOf((*s)["blend"], sat + ".blend");
                if (c->parameters_[static_cast<size_t>(state.blendParameter)].type != ParamType::Float)
                    r.fail(sat + ".blend", "a blend parameter is a Float");
            } else if (s->contains("blend")) {
                r.fail(sat + ".blend", "a blend needs \"motions\"");
            }
            if (s->contains("speed")) state.speed = r.number((*s)["speed"], sat + ".speed");
            if (s->contains("speedParameter")) {
                state.speedParameter = parameterOf((*s)["speedParameter"], sat + ".speedParameter");
                if (c->parameters_[static_cast<size_t>(state.speedParameter)].type != ParamType::Float)
                    r.fail(sat + ".speedParameter", "a speed parameter is a Float");
            }
            layer.states.push_back(std::move(state));
        }
        if (lj.contains("defaultState")) {
            const std::string& name = r.string(lj["defaultState"], at + ".defaultState");
            layer.defaultState = -1;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) layer.defaultState = static_cast<int>(i);
            if (layer.defaultState < 0) r.fail(at + ".defaultState", "unknown state \"" + name + "\"");
        } else if (layer.states.size() > 1) {
            r.fail(at + ".defaultState", "a layer of several states names its default state");
        }
        c->layers_.push_back(std::move(layer));
    }

    auto readTransition = [&](Layer& layer, const json& tj, const std::string& at) {
        if (!tj.is_object()) r.fail(at, "a transition is an object with \"to\"");
        r.onlyKeys(tj, at, {"to", "when", "duration", "offset", "exitTime", "canTransitionToSelf"});
        Transition t;
        if (!tj.contains("to")) r.fail(at + ".to", "a transition names the state it goes \"to\"");
        const std::string& to = r.string(tj["to"], at + ".to");
        t.to = -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == to) t.to = static_cast<int>(i);
        if (t.to < 0) r.fail(at + ".to", "unknown state \"" + to + "\"");
        if (tj.contains("duration")) t.duration = std::max(0.0f, r.number(tj["duration"], at + ".duration"));
        if (tj.contains("offset")) t.offset = r.number(tj["offset"], at + ".offset");
        if (tj.contains("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = r.number(tj["exitTime"], at + ".exitTime");
            if (t.exitTime < 0) r.fail(at + ".exitTime", "an exit time is 0 or more");
        }
        if (tj.contains("canTransitionToSelf")) {
            if (!tj["canTransitionToSelf"].is_boolean()) r.fail(at + ".canTransitionToSelf", "true or false");
            t.canTransitionToSelf = tj["canTransitionToSelf"].get<bool>();
        }
        if (tj.contains("when")) {
            const json& when = tj["when"];
            if (!when.is_array()) r.fail(at + ".when", "a list of conditions");
            for (size_t i = 0; i < when.size(); ++i) {
                const std::string cat = at + ".when[" + std::to_string(i) + "]";
                const json& cj = when[i];
                if (!cj.is_array() || cj.empty() || cj.size() > 3)
                    r.fail(cat, "a condition is [parameter, ...]");
                Condition cond;
                cond.parameter = parameterOf(cj[0], cat);
                const Parameter& p = c->parameters_[static_cast<size_t>(cond.parameter)];
                if (p.type == ParamType::Trigger || p.type == ParamType::Bool) {
                    if (cj.size() == 3 || (p.type == ParamType::Trigger && cj.size() != 1))
                        r.fail(cat,
                               std::string("a ") + typeName(p.type) + " condition is [\"" + p.name + "\"]" +
                                   (p.type == ParamType::Bool ? " or [\"" + p.name + "\", true|false]" : ""));
                    cond.op = Op::If;
                    if (cj.size() == 2) {
                        if (!cj[1].is_boolean()) r.fail(cat, "a Bool condition compares with true or false");
                        cond.op = cj[1].get<bool>() ? Op::If : Op::IfNot;
                    }
                } else {
                    if (cj.size() != 3)
                        r.fail(cat, "a number condition is [\"" + p.name + "\", \">\", value]");
                    const std::string& op = r.string(cj[1], cat);
                    cond.op = op == ">"    ? Op::Greater
                              : op == "<"  ? Op::Less
                              : op == "==" ? Op::Equals
                              : op == "!=" ? Op::NotEqual
                                           : Op::If;
                    if (cond.op == Op::If) r.fail(cat, "a comparison is \">\", \"<\", \"==\" or \"!=\"");
                    if (p.type == ParamType::Float && (cond.op == Op::Equals || cond.op == Op::NotEqual))
                        r.fail(cat, "a Float is compared with \">\" or \"<\"");
                    cond.threshold = r.number(cj[2], cat);
                }
                t.conditions.push_back(cond);
            }
        }
        if (t.conditions.empty() && !t.hasExitTime)
            r.fail(at, "a transition needs a condition (\"when\") or an \"exitTime\"");
        return t;
    };

    for (size_t li = 0; li < layers.size(); ++li) {
        const std::string at = "layers[" + std::to_string(li) + "]";
        const json& lj = layers[li];
        Layer& layer = c->layers_[li];
        size_t si = 0;
        for (auto s = lj["states"].begin(); s != lj["states"].end(); ++s, ++si) {
            if (!s->contains("transitions")) continue;
            const std::string tat = at + ".states." + s.key() + ".transitions";
            const json& list = (*s)["transitions"];
            if (!list.is_array()) r.fail(tat, "a list of transitions");
            for (size_t ti = 0; ti < list.size(); ++ti)
                layer.states[si].transitions.push_back(
                    readTransition(layer, list[ti], tat + "[" + std::to_string(ti) + "]"));
        }
        if (lj.contains("anyState")) {
            const json& list = lj["anyState"];
            if (!list.is_array()) r.fail(at + ".anyState", "a list of transitions");
            for (size_t ti = 0; ti < list.size(); ++ti) {
                Transition t = readTransition(layer, list[ti], at + ".anyState[" + std::to_string(ti) + "]");
                if (t.conditions.empty())
                    r.fail(at + ".anyState[" + std::to_string(ti) + "]",
                           "an any-state transition needs a condition");
                layer.anyState.push_back(t);
            }
        }
    }

    // The bindings: one per (object, channel) that any clip moves.
    c->trackBindings_.resize(c->clips_.size());
    for (size_t ci = 0; ci < c->clips_.size(); ++ci) {
        for (const auto& track : c->clips_[ci]->tracks) {
            int index = -1;
            for (size_t b = 0; b < c->bindings_.size(); ++b)
                if (c->bindings_[b].path == track.path && c->bindings_[b].channel == track.channel)
                    index = static_cast<int>(b);
            if (index < 0) {
                index = static_cast<int>(c->bindings_.size());
                c->bindings_.push_back({track.path, track.channel});
            }
            c->trackBindings_[ci].push_back(index);
        }
    }
    return c;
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

void write(json& j, const AnimatorControllerRef& v) {
    j = v.path.empty() ? json(nullptr) : json(v.path);
}

} // namespace engine
