#include "_FortuneWheel/Scripts/FortuneWheel.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "_FortuneWheel/Scripts/DotLight.h"
#include "_FortuneWheel/Scripts/FortuneWheelConfig.h"
#include "_FortuneWheel/Scripts/TimerForSpin.h"
#include "_FortuneWheel/Scripts/WheelPart.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using engine::Settings;

namespace Talmereth {

ENGINE_COMPONENT(FortuneWheel);

namespace {
constexpr int kCharacterPrize = 99;
constexpr int kFreeSpinPrize = 199;
constexpr int kDuckPrize = 1;
// The rim has a gap of seven light slots after the seventh light.
constexpr int kLightGap = 7;
constexpr float kPopTime = 0.3f;
constexpr float kPopFrom = 0.6f;

FortuneWheelConfig* config() {
    return FortuneWheelConfig::instance();
}

// Each wheel part's local rotation about the wheel's axis.
void turn(engine::Object& o, float degrees) {
    o.transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
}
} // namespace

// Awake does not set Instance; a call that finds it empty searches the scene and keeps the result,
// and the answer is null when there is no wheel.
FortuneWheel* FortuneWheel::instance() {
    if (!Instance) Instance = engine::Object::findObjectOfType<FortuneWheel>(true);
    return Instance.get();
}

void FortuneWheel::fields(engine::Fields& f) {
    f("spinButton", spinButton);
    f("coinsText", coinsText);
    f("selectedText", selectedText);
    f("timer4Spin", timer4Spin);
    f("wheelToRotate", wheelToRotate);
    f("wheelPartsParent", wheelPartsParent);
    f("lightsParent", lightsParent);
    f("winParticles", winParticles);
    f("BackButton_", BackButton_);
    f("PrizeImage_", PrizeImage_);
    f("SpinAvaliable", SpinAvaliable);
    f("DuckSound_", DuckSound_);
}

void FortuneWheel::ops(engine::Ops& o) {
    o("onClickSpinNow", &FortuneWheel::onClickSpinNow);
    o("DoSpin", &FortuneWheel::DoSpin);
    o("GivePrize", &FortuneWheel::GivePrize);
    o("AnimateWheel", &FortuneWheel::AnimateWheel);
    o("PlayHitClip", &FortuneWheel::PlayHitClip);
}

// ---- creation and life ----

void FortuneWheel::awake() {
    if (const FortuneWheelConfig* c = config()) {
        if (c->illuminatiDots.size() >= 2) {
            dots[0] = c->illuminatiDots[0];
            dots[1] = c->illuminatiDots[1];
        } else {
            engine::Log::warning("FortuneWheel: the config has fewer than two light looks (off, on)");
        }
    } else {
        engine::Log::error("FortuneWheel on \"" + object().path() + "\": no FortuneWheelConfig in the scene");
    }
    setCoins(QV_HiddenData::instance.Coins());
    if (timer4Spin) timer4Spin->object().setActive(true);
    if (spinButton) {
        // The listener holds a Ref and tests it, so a click that arrives after the wheel is gone
        // does nothing.
        const engine::Ref<FortuneWheel> self(this);
        spinButton->onClick.addListener(
            [self] {
                if (self) self->onClickSpinNow();
            },
            this);
    }
    spinning = false;

    const int prizes = config() ? static_cast<int>(config()->prizes.size()) : 0;
    // With eight prizes each segment gets 360 / 8 = 45 degrees; without prizes the angle is 0,
    // which avoids a division by zero.
    anglePerReward = prizes > 0 ? 360.0f / static_cast<float>(prizes) : 0.0f;
    if (wheelPartsParent)
        for (WheelPart* part : wheelPartsParent->getComponentsInChildren<WheelPart>(true))
            wheelParts.emplace_back(part);
    if (static_cast<int>(wheelParts.size()) != prizes)
        engine::Log::warning("FortuneWheel: " + std::to_string(wheelParts.size()) + " segments for " +
                             std::to_string(prizes) + " prizes; only " + std::to_string(drawable()) +
                             " can be won");
    // The segments are turned before their colliders are made (the children are enabled after this).
    for (int i = 0; i < static_cast<int>(wheelParts.size()) && i < prizes; ++i)
        turn(wheelParts[i]->object(), -static_cast<float>(i) * anglePerReward);

    if (lightsParent)
        for (DotLight* light : lightsParent->getComponentsInChildren<DotLight>(true))
            lightObjs.emplace_back(light);
    const int n = static_cast<int>(lightObjs.size());
    // The gap counts as seven more slots. With 29 lights a slot is 360 / 36 = 10 degrees: light 6
    // sits at -60, and light 7 takes slot 14 at -140.
    anglePerLight = 360.0f / static_cast<float>(n + kLightGap);
    for (int k = 0; k < n; ++k) {
        const int slot = k < kLightGap ? k : k + kLightGap;
        turn(lightObjs[k]->object(), -static_cast<float>(slot) * anglePerLight);
    }

    // Ticks can overlap when pegs follow each other quickly, so several sources are made and
    // PlayHitClip takes an idle one.
    for (int i = 0; i < kTickSources; ++i) {
        auto* source = object().addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        audSource.emplace_back(source);
    }
    // The full size is kept here because the pop animation overwrites sizeDelta; scaling the
    // current size instead could shrink the picture a little more at each prize.
    if (PrizeImage_) prizeImageSize_ = PrizeImage_->rectTransform()->sizeDelta;
    if (wheelToRotate) angle_ = wheelToRotate->transform().localEulerAngles().z;
    AnimateWheel(true);
}

// The first enable stops after the coins, as wasOff_ is still false and awake starts the light
// show itself.
void FortuneWheel::onEnable() {
    setCoins(QV_HiddenData::instance.Coins());
    if (!wasOff_) return;
    // Switched off in the middle of a spin or its prize (its sequences ended then): the wheel is
    // idle again, its buttons work, and the lights show.
    wasOff_ = false;
    // Cleared before setSelectedReward, which empties the prize text only while no spin runs.
    spinning = false;
    setButtons(true);
    setSelectedReward(0);
    if (DuckSound_) DuckSound_->setActive(false);
    if (winParticles) winParticles->setActive(false);
    AnimateWheel(true);
}

void FortuneWheel::onDisable() {
    // Timed sequences end with the object; the stationary show is started again when it comes back.
    wasOff_ = true;
}

void FortuneWheel::update() {
    if (SpinAvaliable) SpinAvaliable->text = std::to_string(Settings::getInt(StoredKeys::freespin, 0));
}

// RotateWheel compares this count to learn that a physics step has passed since the wheel stopped.
void FortuneWheel::fixedUpdate() {
    ++physicsSteps_;
}

// Saves when the application pauses, not when it resumes. The value is the count behind the label,
// which CountUp leaves unchanged.
void FortuneWheel::onApplicationPause(bool paused) {
    if (!paused) return;
    Settings::setInt(COINS_COUNT, _coins);
    Settings::save();
}

void FortuneWheel::setCoins(int value) {
    _coins = value;
    if (coinsText) coinsText->text = FortuneWheelConfig::GetValueFormated(value);
}

// The 0 given for a bad index or a lacking config is not a special code: writePrizeFlags treats it
// as coins.
int FortuneWheel::prizeOf(int index) const {
    const FortuneWheelConfig* c = config();
    if (!c || index < 0 || index >= static_cast<int>(c->prizes.size())) return 0;
    return c->prizes[index];
}

// The smaller count wins, so 8 prizes on 6 segments leave 6 to draw, and a drawn index is valid in
// both lists.
int FortuneWheel::drawable() const {
    const int prizes = config() ? static_cast<int>(config()->prizes.size()) : 0;
    return std::min(prizes, static_cast<int>(wheelParts.size()));
}

// Clamps the index: with 8 drawable segments, 9 becomes 7 and -1 becomes 0. While idle only the
// text is cleared, so the last prize picture stays.
void FortuneWheel::setSelectedReward(int index) {
    const int last = drawable() - 1;
    _selectReward = last < 0 ? 0 : std::clamp(index, 0, last);
    if (!spinning) {
        if (selectedText) selectedText->text.clear();
        return;
    }
    if (selectedText) selectedText->text = FortuneWheelConfig::GetValueFormated(prizeOf(_selectReward));
    const FortuneWheelConfig* c = config();
    if (PrizeImage_ && c && _selectReward < static_cast<int>(c->Images_prize.size()))
        if (const engine::SpriteRenderer* picture = c->Images_prize[_selectReward].get()) {
            PrizeImage_->sprite = picture->sprite;
            PrizeImage_->color = picture->color;
        }
}

// ---- spinning ----

void FortuneWheel::onClickSpinNow() {
    // A stored free spin goes straight to DoSpin. Otherwise the spin waits for the offer's grant,
    // and since the wheel may have changed by then, DoSpin checks its state itself.
    if (Settings::getInt(StoredKeys::freespin, 0) == 1)
        DoSpin();
    else
        RewardOffer::run(this, [this] { DoSpin(); });
    engine::analytics::Analytics::logEvent("ClickSpinAD");
}

// The panel closes even when the spin is refused. Both checks come before the store is touched, so
// a refused spin keeps the free spin and the last prize's flags.
void FortuneWheel::DoSpin() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->CloseConfirmPanel();
    if (spinning) {
        // A second grant (an earlier refused offer's, run with this reward) while the wheel turns: the
        // running spin goes on, and a free spin stays for later.
        engine::Log::info("FortuneWheel: a spin is already running");
        return;
    }
    if (!canSpin()) return;
    // ShowHideParticles reads both flags back, so they are cleared first; a duck left from an
    // earlier spin would hide the coin particles.
    Settings::setInt(StoredKeys::duck, 0);
    Settings::setInt(StoredKeys::coni, 0);
    setButtons(false);
    // The free spin is used up by this spin, before its prize (which may be a free spin) is written.
    Settings::setInt(StoredKeys::freespin, 0);
    StartSpin();
}

bool FortuneWheel::canSpin() const {
    if (drawable() > 0 && wheelToRotate) return true;
    engine::Log::error("FortuneWheel: nothing to spin (no segments with prizes, or no wheel to turn)");
    return false;
}

// The order matters: AnimateWheel stops every sequence and clears rotating_, so calling it after
// RotateWheel had begun would end the spin.
bool FortuneWheel::StartSpin() {
    if (spinning || !canSpin()) return false;
    drawn_ = engine::Random::range(0, drawable());
    AnimateWheel(false);
    const FortuneWheelConfig* c = config();
    const int turns = c ? c->speedMultiplier : 0;
    const float time = c ? static_cast<float>(c->duration) : 0.0f;
    // Segment i sits at -i * anglePerReward, so a wheel angle of +i * anglePerReward brings it to
    // the top. With 8 prizes, 5 turns and segment 3 drawn, the target is 3 * 45 + 5 * 360 = 1935
    // degrees.
    startSequence(
        RotateWheel(time, anglePerReward * static_cast<float>(drawn_) + static_cast<float>(turns) * 360.0f));
    return true;
}

void FortuneWheel::setAngle(float degrees) {
    angle_ = degrees;
    // The wheel's body takes the turn in at the next physics step, where its contacts are found.
    if (wheelToRotate) turn(*wheelToRotate, degrees);
}

// The target is an absolute angle, so the present one is subtracted: from 90 to 1935 the wheel
// turns 1845 degrees. Without this the error of each start would carry into the stop.
engine::Sequence FortuneWheel::RotateWheel(float time, float maxAngle) {
    spinning = true;
    rotating_ = true;
    float timer = 0.0f;
    const float start = wheelToRotate ? wheelToRotate->transform().localEulerAngles().z : 0.0f;
    angle_ = start;
    const float rotation = maxAngle - start;
    const FortuneWheelConfig* c = config();
    // The angle at each frame follows the game time since the start, whatever the frame rate.
    while (timer < time) {
        setAngle(start + rotation * (c ? c->animationCurve.evaluate(timer / time) : timer / time));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    // Lands on the target whatever value the curve ended at and however far the last frame ran
    // past the time. With a time of 0 the loop is skipped, so nothing is divided by it, and this
    // line makes the whole turn.
    setAngle(start + rotation);
    // The contacts of the wheel where it stopped come with the next physics step; the segment that
    // met the pointer last is the prize.
    const int64_t stoppedAt = physicsSteps_;
    co_await engine::WaitUntil{[this, stoppedAt] { return physicsSteps_ > stoppedAt; }};
    // A mismatch is only logged: the prize follows _selectReward, not the drawn segment.
    if (_selectReward != drawn_)
        engine::Log::warning(std::string("FortuneWheel: the pointer met segment ")
                                 .append(std::to_string(_selectReward))
                                 .append(" last, the wheel stopped on segment ")
                                 .append(std::to_string(drawn_))
                                 .append(" (do the pointer and the segments have their 2D colliders?)"));
    rotating_ = false;
    startSequence(ShowHideParticles());
    // ShowHideParticles sets this flag before its first wait, so the test has to follow its start.
    if (Settings::getInt(StoredKeys::coni, 0) == 1)
        startSequence(
            CountUp(coinsText, QV_HiddenData::addToBalance(_coins, prizeOf(_selectReward)), _coins));
}

// Sets one flag and clears none. Code 199 stores 1 instead of adding, so writing it twice still
// gives one free spin; 250, like any code without a case, marks coins.
void FortuneWheel::writePrizeFlags(int code) {
    switch (code) {
    case kCharacterPrize:
        Settings::setInt(StoredKeys::spinambulance, 1);
        break;
    case kFreeSpinPrize:
        Settings::setInt(StoredKeys::freespin, 1);
        break;
    case kDuckPrize:
        Settings::setInt(StoredKeys::duck, 1);
        engine::Log::info("Duck");
        break;
    default:
        Settings::setInt(StoredKeys::coni, 1);
        break;
    }
}

// The flags are written before the first wait because RotateWheel reads one right after starting
// this sequence. The duck goes before the particles, and a character or free spin shows neither.
engine::Sequence FortuneWheel::ShowHideParticles() {
    writePrizeFlags(prizeOf(_selectReward));
    if (Settings::getInt(StoredKeys::duck, 0) == 1) {
        engine::setActiveIfPresent(DuckSound_, true);
    } else {
        engine::setActiveIfPresent(winParticles, Settings::getInt(StoredKeys::coni, 0) == 1);
    }
    popPrizePicture();
    co_await engine::WaitForSeconds{kPrizeShowTime};
    engine::setActiveIfPresent(DuckSound_, false);
    engine::setActiveIfPresent(winParticles, false);
    // This comes last because GivePrize, through AnimateWheel, stops this sequence too.
    GivePrize();
}

// The flags are written while _selectReward still holds the prize, since setSelectedReward(0)
// replaces it. Clearing spinning before that call makes it empty the text.
void FortuneWheel::GivePrize() {
    engine::setActiveIfPresent(DuckSound_, false);
    engine::setActiveIfPresent(winParticles, false);
    AnimateWheel(true);
    spinning = false;
    setButtons(true);
    writePrizeFlags(prizeOf(_selectReward));
    setSelectedReward(0);
}

// The count of 1.5 seconds has to fit inside the 2.5 seconds of the prize show, because GivePrize
// stops all sequences and would cut a longer one short.
engine::Sequence FortuneWheel::CountUp(engine::Ref<engine::Text> label, int target, int from) {
    if (label) label->text = std::to_string(from);
    float t = 0.0f;
    while (t < kCountUpTime) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        const double share = std::clamp(t / kCountUpTime, 0.0f, 1.0f);
        // Subtracting in double keeps the difference of two ints from overflowing. From 1000 to
        // 1100, at 0.75 seconds the share is 0.5 and the label reads 1,050.
        const double value = static_cast<double>(from) + (static_cast<double>(target) - from) * share;
        if (label) label->text = FortuneWheelConfig::GetValueFormated(static_cast<int>(std::trunc(value)));
    }
    if (label) label->text = FortuneWheelConfig::GetValueFormated(target);
}

// Scales the picture from 0.6 of its stored size to the full size, going slightly past it before
// settling. The tween is kept when it ends so that a later prize can restart it.
void FortuneWheel::popPrizePicture() {
    if (prizePop_.isActive()) {
        prizePop_.restart();
        return;
    }
    if (!PrizeImage_) return;
    const engine::Ref<engine::Image> picture = PrizeImage_;
    const glm::vec2 size = prizeImageSize_;
    prizePop_ = engine::Tween::value(
                    kPopFrom, 1.0f, kPopTime,
                    [picture, size](float share) {
                        if (picture) picture->rectTransform()->sizeDelta = size * share;
                    },
                    this)
                    .setEase(engine::Ease::OutBack)
                    .setAutoKill(false);
}

void FortuneWheel::setButtons(bool interactable) {
    if (BackButton_) BackButton_->interactable = interactable;
    if (spinButton) spinButton->interactable = interactable;
}

// ---- sounds and lights ----

void FortuneWheel::PlayHitClip() {
    const FortuneWheelConfig* c = config();
    for (const auto& source : audSource) {
        if (!source || source->isPlaying()) continue;
        source->setClip(c ? c->tingSound.get() : nullptr);
        source->play();
        return;
    }
}

void FortuneWheel::HitStart(engine::SpriteRenderer*) {
    PlayHitClip();
}

void FortuneWheel::lightAll(const DotSprite& look) {
    for (const auto& light : lightObjs)
        if (light) light->show(look);
}

// Resets the lights and any running sequence, then starts the show for a turning or an idle wheel.
// On an inactive object it stops after the reset; onEnable starts the idle show later.
void FortuneWheel::AnimateWheel(bool playAnim) {
    stopAllSequences();
    // A stopped RotateWheel cannot clear this itself.
    rotating_ = false;
    // Finishing the pop leaves the picture at full size, not at a size halfway through.
    if (prizePop_.isActive()) prizePop_.complete();
    lightAll(dots[0]);
    if (!object().activeInHierarchy()) return;
    if (!playAnim) {
        for (int start : {0, 10, 20})
            startSequence(LightAnimDuringSpinning(start));
    } else {
        startSequence(PlayAnimationWhenStationary(dots[0], dots[1]));
    }
}

// One of three chasers, each lighting a pair for 0.1 seconds and then moving on by two lights. A
// start or step past the last pair goes back to 0, so a short rim works too.
engine::Sequence FortuneWheel::LightAnimDuringSpinning(int index) {
    int i = index;
    for (;;) {
        co_await engine::WaitForSeconds{0.05f};
        const int n = static_cast<int>(lightObjs.size());
        if (i < n - 1) {
            if (lightObjs[i]) lightObjs[i]->show(dots[1]);
            if (lightObjs[i + 1]) lightObjs[i + 1]->show(dots[1]);
            co_await engine::WaitForSeconds{0.1f};
            if (lightObjs[i]) lightObjs[i]->show(dots[0]);
            if (lightObjs[i + 1]) lightObjs[i + 1]->show(dots[0]);
            i += 2;
        } else {
            i = 0;
        }
    }
}

// Both looks are copies, so swapping them for the blink leaves dots as it is.
engine::Sequence FortuneWheel::PlayAnimationWhenStationary(DotSprite sp1, DotSprite sp2) {
    for (;;) {
        co_await engine::WaitForSeconds{0.2f};
        ++count;
        for (size_t i = 0; i < lightObjs.size(); ++i)
            if (lightObjs[i]) lightObjs[i]->show(i % 2 == 0 ? sp1 : sp2);
        // The limit is drawn anew at every blink: counts 1 to 9 are below each draw and 30 is
        // below none, so the blinking gives way to the running light somewhere between.
        if (count < engine::Random::range(10, 30)) {
            std::swap(sp1, sp2);
            continue;
        }
        co_await SymetricLightMovement(0);
        count = 0;
    }
}

engine::Sequence FortuneWheel::SymetricLightMovement(int index) {
    for (int i = index; i < static_cast<int>(lightObjs.size()); ++i) {
        if (!lightObjs[i]) continue;
        lightObjs[i]->show(dots[1]);
        co_await engine::WaitForSeconds{0.05f};
        // Tested again because the light may have gone during the wait.
        if (lightObjs[i]) lightObjs[i]->show(dots[0]);
        co_await engine::NextFrame{};
    }
}

} // namespace Talmereth
