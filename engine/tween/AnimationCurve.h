#pragma once
#include "engine/core/EnumNames.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

class Fields;

// A curve through keyframes: Hermite segments between keys, each key with its incoming and outgoing
// slope (value per unit of time). Outside its keys the curve holds its end values, or repeats.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };
    enum class Wrap { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    // Keys in any order (they are sorted by time).
    explicit AnimationCurve(std::vector<Key> keys);

    // From (t0, v0) to (t1, v1) with flat ends: v0 + (v1 - v0)(3s^2 - 2s^3) on the way, held outside.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value);

    // The value at time t: 0 for a curve without keys, the key's value for one key.
    float evaluate(float t) const;

    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    Wrap preWrap = Wrap::Clamp;
    Wrap postWrap = Wrap::Clamp;

    // Gives keys without slopes of their own smooth ones: the slope between their neighbours, flat at
    // the ends. Used for [time, value] keys read from files.
    void smoothTangents(const std::vector<bool>& automatic);

private:
    float wrapTime(float t) const;
    std::vector<Key> keys_;
};

// Files write a curve as a list of keys, each [time, value] (smooth) or [time, value, inSlope, outSlope],
// or as {"keys": [...], "preWrap": "Clamp", "postWrap": "Loop"}.
void read(Fields& f, const nlohmann::json& j, AnimationCurve& v);
void write(nlohmann::json& j, const AnimationCurve& v);
// The same reading outside scene files; throws std::invalid_argument with what is wrong.
AnimationCurve curveFromJson(const nlohmann::json& j);

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimationCurve::Wrap, "Clamp", "Loop", "PingPong");
