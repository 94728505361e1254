/*
 * Evaluates curves made of cubic segments between keys, and converts them to and from JSON.
 * evaluate() first folds the time into the key range with wrapTime(), then finds the two keys
 * around it and blends their values and slopes. curveFromJson() checks the JSON, builds the curve
 * and then has smoothTangents() fill in the slopes the file left out; read() passes its errors on
 * to Fields. The constructor puts the keys in time order, and the search in evaluate() depends on
 * that order.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

using nlohmann::json;

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // The sort is stable, so keys at the same time keep their given order, and evaluate() takes
    // the last of them as the value from that time on.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 4) the slope is 2 at both keys, which makes the cubic a straight line.
    // Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

// The flags go by position in the sorted keys. Keys beyond the end of a shorter list keep their
// slopes.
void AnimationCurve::smoothTangents(const std::vector<bool>& automatic) {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n && i < automatic.size(); ++i) {
        if (!automatic[i]) continue;
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const float dt = keys_[i + 1].time - keys_[i - 1].time;
            // With keys (0, 0), (1, 2) and (3, 3) the middle key gets (3 - 0) / (3 - 0) = 1.
            slope = dt > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0.0f;
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

// Needs at least one key, which evaluate() has made sure of.
float AnimationCurve::wrapTime(float t) const {
    const float start = keys_.front().time, end = keys_.back().time, length = end - start;
    if (length <= 0.0f) return start;
    // A time exactly at the end counts as inside, so a looping curve gives its last key's value
    // there and not its first.
    const Wrap mode = t < start ? preWrap : t > end ? postWrap : Wrap::Clamp;
    switch (mode) {
    case Wrap::Clamp:
        return std::clamp(t, start, end);
    case Wrap::Loop: {
        float u = std::fmod(t - start, length);
        // fmod keeps the sign of a time before the start: with keys from 1 to 3 and t = 0.5 it
        // gives -0.5, which becomes 1.5 and so time 2.5.
        if (u < 0) u += length;
        return start + u;
    }
    case Wrap::PingPong: {
        float u = std::fmod(t - start, 2 * length);
        if (u < 0) u += 2 * length;
        // One period goes there and back: with keys from 1 to 3 and t = 3.5, u is 2.5, which folds
        // to 4 - 2.5 = 1.5 and so time 2.5.
        return start + (u <= length ? u : 2 * length - u);
    }
    }
    return t;
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    t = wrapTime(t);
    // Finds the first key later than t, so the segment runs from the key before it. At the end
    // time there is none, and the last value is returned.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Key& a = *(it - 1);
    const Key& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value; // a step
    const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time but s runs from 0 to 1 over the segment, so each slope is scaled
    // by dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {
float number(const json& j, const char* what) {
    if (!j.is_number())
        throw std::invalid_argument(std::string(what) + " must be a number, found " + j.dump());
    const double d = j.get<double>();
    if (!std::isfinite(d)) throw std::invalid_argument(std::string(what) + " must be finite");
    return static_cast<float>(d);
}

// The index of a name is cast to the enum, so the names must stay in the order of the enumerators.
AnimationCurve::Wrap wrapOf(const json& j) {
    if (j.is_string())
        for (int i = 0; i < EnumNames<AnimationCurve::Wrap>::count; ++i)
            if (EnumNames<AnimationCurve::Wrap>::names[i] == j.get<std::string>())
                return static_cast<AnimationCurve::Wrap>(i);
    throw std::invalid_argument("a wrap mode is \"Clamp\", \"Loop\" or \"PingPong\", found " + j.dump());
}
} // namespace

AnimationCurve curveFromJson(const json& j) {
    const json* keys = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "keys" && it.key() != "preWrap" && it.key() != "postWrap")
                throw std::invalid_argument("unknown curve key \"" + it.key() + "\"");
        if (!j.contains("keys")) throw std::invalid_argument("a curve needs \"keys\"");
        keys = &j["keys"];
    }
    if (!keys->is_array()) throw std::invalid_argument("a curve is a list of keys, found " + keys->dump());
    std::vector<AnimationCurve::Key> list;
    std::vector<bool> automatic;
    for (const json& k : *keys) {
        AnimationCurve::Key key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            key.time = number(k[0], "a key's time");
            key.value = number(k[1], "a key's value");
            if (k.size() == 4) {
                key.inTangent = number(k[2], "a key's in-slope");
                key.outTangent = number(k[3], "a key's out-slope");
            }
            automatic.push_back(k.size() == 2);
        } else {
            throw std::invalid_argument("a key is [time, value] or [time, value, inSlope, outSlope], found " +
                                        k.dump());
        }
        list.push_back(key);
    }
    // The flags in `automatic` follow the file's order, and the constructor's sort would part them
    // from their keys if the order were wrong. Equal times are accepted.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].time < list[i - 1].time)
            throw std::invalid_argument("keys must be in time order (key " + std::to_string(i) + ")");
    AnimationCurve curve(std::move(list));
    curve.smoothTangents(automatic);
    if (j.is_object()) {
        if (j.contains("preWrap")) curve.preWrap = wrapOf(j["preWrap"]);
        if (j.contains("postWrap")) curve.postWrap = wrapOf(j["postWrap"]);
    }
    return curve;
}

// v is assigned after the whole curve has been parsed, so bad input leaves it as it was.
void read(Fields& f, const json& j, AnimationCurve& v) {
    try {
        v = curveFromJson(j);
    } catch (const std::invalid_argument& e) {
        f.fail(e.what());
    }
}

// All four numbers are written for each key, so slopes that were computed on reading come back as
// fixed ones.
void write(json& j, const AnimationCurve& v) {
    json keys = json::array();
    for (const auto& k : v.keys())
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    if (v.preWrap == AnimationCurve::Wrap::Clamp && v.postWrap == AnimationCurve::Wrap::Clamp) {
        j = keys;
        return;
    }
    j = {{"keys", keys},
         {"preWrap", EnumNames<AnimationCurve::Wrap>::names[static_cast<int>(v.preWrap)]},
         {"postWrap", EnumNames<AnimationCurve::Wrap>::names[static_cast<int>(v.postWrap)]}};
}

} // namespace engine
