#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// A tween value in a scene file: a number, a list of 2 to 4 numbers, or a colour ("#rrggbb[aa]").
// Rotations are written as Euler angles in degrees.
struct TweenValue {
    glm::vec4 v{0.0f};
    bool given = false;
};
void read(Fields& f, const nlohmann::json& j, TweenValue& v);
void write(nlohmann::json& j, const TweenValue& v);

// A tween placed in a scene on the object it moves (its transform, its rect transform, its graphic or
// text). It starts when its scene starts unless autoPlay is off; restart() plays it again from its start
// value, so a label can pop or a picture pulse every time the game asks. The tween stays after it ends.
class TweenAnimation : public Behaviour {
public:
    TweenKind kind = TweenKind::Scale;
    TweenValue to;
    TweenValue from; // not given: the value the object has when the tween first starts
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    AnimationCurve curve = AnimationCurve::easeInOut(0, 0, 1, 1); // the shape when ease is Curve
    int loops = 1;                                                // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool ignoreTimeScale = false;
    BoundEvent onComplete;

    void fields(Fields& f) override;
    void ops(Ops& o) override;
    void start() override;
    void onDestroy() override;

    void Restart();
    void Play();
    void Pause();
    void Kill();
    void Complete();

    // The running tween (absent before the first play and after a kill).
    Tween tween() const { return tween_; }

private:
    bool make();
    Tween tween_;
};

} // namespace engine
