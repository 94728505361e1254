#pragma once
#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;
class Component;
class AnimationCurve;

// What a tween moves.
enum class TweenKind {
    Position,         // world position
    LocalPosition,    // local position
    Rotation,         // world rotation (the shortest way)
    LocalRotation,    // local rotation (the shortest way)
    LocalEulerAngles, // local Euler angles, degrees, componentwise (so 720 turns twice)
    Scale,            // local scale
    // Values of components that their modules let tweens drive (see DrivenValue), by the same names:
    AnchoredPosition, // a rect transform's anchored position
    Color,            // a graphic's or a mesh renderer's colour
    Alpha,            // a graphic's alpha
    FontSize,         // a text's font size (rounded to whole points)
    Value,            // a number handed to a function
};

// How a tween with several loops goes on after each: from the start again, back and forth, or on from
// where it ended by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

// A handle to a tween of the current engine: a value that changes from where it is (or from a given
// start) to a target over `duration` seconds of game time (or real time when unscaled), shaped by an
// easing curve, after an optional delay, for one or more loops. The start value is read when the delay
// is over. A tween ends at exactly its target, then calls its completion callbacks and, unless told to
// stay, is gone; it is gone too once its target object or component is. Handles of ended tweens are
// harmless: every operation on them does nothing.
//
//   Tween::localPosition(*panel, {0, 0, 0}, 0.3f).setEase(Ease::OutBack).onComplete([] { ... });
class Tween {
public:
    Tween() = default;

    static Tween position(Object& target, const glm::vec3& to, float duration);
    static Tween localPosition(Object& target, const glm::vec3& to, float duration);
    static Tween rotation(Object& target, const glm::quat& to, float duration);
    static Tween localRotation(Object& target, const glm::quat& to, float duration);
    static Tween localEulerAngles(Object& target, const glm::vec3& to, float duration);
    static Tween scale(Object& target, const glm::vec3& to, float duration);
    // A component's value (a rect transform's anchored position, a graphic's or a mesh renderer's
    // colour, a graphic's alpha, a text's font size); an ended handle when it has no such value.
    static Tween anchoredPosition(Component& target, const glm::vec2& to, float duration);
    static Tween color(Component& target, const engine::Color& to, float duration);
    static Tween alpha(Component& target, float to, float duration);
    static Tween fontSize(Component& target, float to, float duration);
    // The same by kind, on the first of an object's components that has the value; `to` as a vec4 (a
    // position in x and y, a number in x).
    static Tween drive(Object& target, TweenKind kind, const glm::vec4& to, float duration);
    // A number from `from` to `to`, handed to `setter` every frame; tied to `owner` when given.
    static Tween value(float from, float to, float duration, std::function<void(float)> setter,
                       Component* owner = nullptr);

    // Every tween of an object or of its components: killed (without completing).
    static int killTweensOf(Object& target);

    // Settings; they take effect before the tween starts (and on its restarts).
    Tween& from(float v);
    Tween& from(const glm::vec2& v);
    Tween& from(const glm::vec3& v);
    Tween& from(const glm::quat& v);
    Tween& from(const engine::Color& v);
    Tween& setDelay(float seconds);
    Tween& setEase(Ease shape);
    Tween& setEase(const AnimationCurve& curve);                   // progress 0..1 through the curve's value
    Tween& setLoops(int loops, LoopType type = LoopType::Restart); // -1: for ever
    Tween& setRelative(bool relative = true); // the target is a change from the start value
    Tween& setUnscaled(bool unscaled = true); // real time: runs while the game is paused
    Tween& setAutoKill(bool autoKill);        // false: stays after completing, to be restarted
    Tween& onComplete(std::function<void()> callback);

    // Control.
    void play();
    void pause();
    // From the start value again (with the delay), at once.
    void restart();
    // Jumps to the end of the last loop (calling the completion callbacks).
    void complete();
    // Stops it; with `complete`, after jumping to its end.
    void kill(bool complete = false);

    bool isActive() const;  // exists (not killed, not ended and gone)
    bool isPlaying() const; // active, not paused and not complete
    bool isComplete() const;
    float elapsed() const; // seconds into the current loop
    int completedLoops() const;
    uint64_t id() const { return id_; }

private:
    friend class Tweens;
    explicit Tween(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::TweenKind, "Position", "LocalPosition", "Rotation", "LocalRotation",
                  "LocalEulerAngles", "Scale", "AnchoredPosition", "Color", "Alpha", "FontSize", "Value");
ENGINE_ENUM_NAMES(engine::LoopType, "Restart", "Yoyo", "Incremental");
