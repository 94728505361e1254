#pragma once
#include "_FortuneWheel/Scripts/DotSprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class AudioSource;
class Button;
class Image;
class Object;
class SpriteRenderer;
class Text;
} // namespace engine

namespace Talmereth {

class DotLight;
class TimerForSpin;
class WheelPart;

// The prize wheel. The spin button pays for a spin with a rewarded ad (or spins free after a free-spin
// prize); the wheel turns along the config's curve and stops with the drawn segment under the pointer
// at the top. The wheel is a kinematic 2D body turned by its transform: the segments' triggers meeting
// the fixed pointer select them (the last one met before the wheel stops is the prize) and the pegs'
// collisions with it tick. The prize code is written to the store as a flag other screens act on:
//
//   99  "spinambulance" = 1: the character screen unlocks character 2 at its next start
//   199 "freespin" = 1: the next spin needs no ad
//   1   "duck" = 1: the duck effect
//   any other value "coni" = 1: the coin label counts up by the value. The stored balance is NOT
//       changed: the coins only count on the wheel's own label.
//
// Around it: the rim lights' shows, a tick for every peg that hits the pointer, the free-spin countdown.
class FortuneWheel : public engine::Behaviour {
public:
    static constexpr const char* COINS_COUNT = "COINS_COUNT";
    static constexpr int kTickSources = 5;
    static constexpr float kPrizeShowTime = 2.5f;
    static constexpr float kCountUpTime = 1.5f;

    static inline engine::Ref<FortuneWheel> Instance;
    // Instance, found in the scene on first use when empty.
    static FortuneWheel* instance();

    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> selectedText;
    engine::Ref<TimerForSpin> timer4Spin;
    engine::Ref<engine::Object> wheelToRotate;
    engine::Ref<engine::Object> wheelPartsParent;
    engine::Ref<engine::Object> lightsParent;
    engine::Ref<engine::Object> winParticles;
    int count = 0; // blink counter of the stationary light show
    std::vector<engine::Ref<engine::AudioSource>> audSource;
    std::vector<engine::Ref<WheelPart>> wheelParts;
    std::vector<engine::Ref<DotLight>> lightObjs;
    DotSprite dots[2];
    bool spinning = false; // a rotation runs or its prize is being shown
    float anglePerReward = 0.0f;
    float anglePerLight = 0.0f;
    engine::Ref<engine::Button> BackButton_;
    engine::Ref<engine::Image> PrizeImage_;
    engine::Ref<engine::Text> SpinAvaliable;
    engine::Ref<engine::Object> DuckSound_;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;
    void onApplicationPause(bool paused) override;

    // The coin count behind the label (not the stored balance).
    int Coins() const { return _coins; }
    void setCoins(int value);
    int SelectedReward() const { return _selectReward; }
    // Selects a segment (clamped to the prizes); while spinning shows its prize and picture.
    void setSelectedReward(int index);

    void onClickSpinNow();
    // A paid or free spin; the grant of the spin offer.
    void DoSpin();
    // Starts the rotation unless one runs; false when it did not start.
    bool StartSpin();
    void GivePrize();
    void AnimateWheel(bool playAnim);
    void PlayHitClip();
    void HitStart(engine::SpriteRenderer* sp);

    // The prize code of a segment (0 for a segment without one).
    int prizeOf(int index) const;
    // The number of segments that can be drawn: those with both a prize and a segment object.
    int drawable() const;
    // The wheel's angle about its axis, in degrees, not wrapped.
    float angle() const { return angle_; }
    // The segment the last spin was drawn to stop at.
    int drawn() const { return drawn_; }
    // The wheel turns (its prize is not decided yet).
    bool rotating() const { return rotating_; }

    engine::Sequence RotateWheel(float time, float maxAngle);
    engine::Sequence ShowHideParticles();
    engine::Sequence CountUp(engine::Ref<engine::Text> label, int target, int from);
    engine::Sequence PlayAnimationWhenStationary(DotSprite sp1, DotSprite sp2);
    engine::Sequence LightAnimDuringSpinning(int index);
    engine::Sequence SymetricLightMovement(int index);

private:
    static void writePrizeFlags(int code);
    // There are segments with prizes and a wheel to turn (else it says so).
    bool canSpin() const;
    void setAngle(float degrees);
    void setButtons(bool interactable);
    void lightAll(const DotSprite& look);
    // The prize picture grows back to its size.
    void popPrizePicture();

    int _selectReward = 0;
    int _coins = 0;
    int drawn_ = 0;
    float angle_ = 0.0f;
    bool wasOff_ = false;
    bool rotating_ = false;
    int64_t physicsSteps_ = 0;
    glm::vec2 prizeImageSize_{0.0f};
    engine::Tween prizePop_;
};

} // namespace Talmereth
