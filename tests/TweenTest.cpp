#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

using TweenTest = EngineFixture;

TEST(AnimationCurveTest, EndsMidpointsAndWrapping) {
    // The default ease: 3t^2 - 2t^3 on 0..1, held outside.
    const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    struct Case {
        float t, value;
    };
    // At 0.25 the formula gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. The inputs -1 and 2 lie
    // outside the keys and must return the end values.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f},
                   Case{1, 1}, Case{2, 1}})
        EXPECT_NEAR(ease.evaluate(c.t), c.value, 1e-6f) << c.t;
    // Keys read from a file: [time, value] keys get smooth slopes (flat at the ends), so three keys make
    // a hump through the middle one; a looping curve repeats.
    AnimationCurve hump =
        curveFromJson(nlohmann::json::parse(R"({"keys": [[0, 0], [1, 2], [2, 0]], "postWrap": "Loop"})"));
    EXPECT_NEAR(hump.evaluate(1.0f), 2.0f, 1e-6f);
    // The slope is flat at the first key and, by symmetry, at the middle one, so halfway between
    // them the curve is halfway between 0 and 2.
    EXPECT_NEAR(hump.evaluate(0.5f), 1.0f, 1e-6f);
    // The keys span 2 seconds, so looping maps 2.5 back to 0.5.
    EXPECT_NEAR(hump.evaluate(2.5f), hump.evaluate(0.5f), 1e-6f);
    // A quarter of the way from 10 to 30: 10 + 20 * 1/4 = 15.
    EXPECT_NEAR(AnimationCurve::linear(0, 10, 4, 30).evaluate(1.0f), 15.0f, 1e-5f);
    // Key times that go backwards are rejected, and so is a value that is not a number.
    EXPECT_THROW(curveFromJson(nlohmann::json::parse("[[1, 0], [0, 1]]")), std::invalid_argument);
    EXPECT_THROW(curveFromJson(nlohmann::json::parse("[[0, \"x\"]]")), std::invalid_argument);
}

TEST_F(TweenTest, ATweenIsAtItsShapeMidwayAndExactlyAtItsTargetAtAnyFrameRate) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        const auto seconds = [&](double s) { frames(static_cast<int>(std::lround(s * fps)), 1.0 / fps); };
        Object* box = Object::create("Box");
        box->transform().setLocalPosition({0, 0, 0});
        int done = 0;
        Tween move =
            Tween::localPosition(*box, {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++done; });
        Tween grow = Tween::scale(*box, {3, 3, 3}, 1.0f).setEase(Ease::OutQuad).setDelay(0.5f);
        seconds(0.5);
        EXPECT_NEAR(box->transform().localPosition().x, 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f); // still in its delay
        seconds(0.5);
        EXPECT_FLOAT_EQ(box->transform().localPosition().x, 10.0f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(move.isActive());                                            // gone once complete
        EXPECT_NEAR(box->transform().localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f); // OutQuad half-way: 0.75
        seconds(0.5);
        EXPECT_FLOAT_EQ(box->transform().localScale().x, 3.0f);
        EXPECT_FALSE(grow.isActive());
        seconds(0.5);
        EXPECT_EQ(done, 1);
        Object::destroy(box);
        frames(1);
    }
}

TEST_F(TweenTest, LoopsRestartsKillsAndTheGameClock) {
    Object* o = Object::create("O");
    // Back and forth twice ends where it started; incremental loops go on.
    Tween yoyo = Tween::localPosition(*o, {2, 0, 0}, 0.5f).setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
    runFor(0.75);
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-4f);
    runFor(0.25);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    EXPECT_FALSE(yoyo.isActive());
    Tween steps =
        Tween::localPosition(*o, {1, 0, 0}, 0.5f).setEase(Ease::Linear).setLoops(3, LoopType::Incremental);
    runFor(1.5);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 3.0f);

    // A kept tween restarts from its first start value; paused by the time scale, unless unscaled.
    o->transform().setLocalPosition({0, 0, 0});
    Tween kept = Tween::localPosition(*o, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setAutoKill(false);
    runFor(1.0);
    EXPECT_TRUE(kept.isComplete());
    kept.restart();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    Time::setTimeScale(0.0f);
    runFor(0.5);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    Tween real = Tween::localEulerAngles(*o, {0, 90, 0}, 0.5f).setUnscaled();
    runFor(0.5);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90.0f, 1e-3f);
    Time::setTimeScale(1.0f);
    // Killed: it stays where it is; complete jumps to its end.
    runFor(0.5);
    kept.kill();
    const float stopped = o->transform().localPosition().x;
    runFor(0.5);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, stopped);
    Tween jump = Tween::localPosition(*o, {7, 0, 0}, 5.0f);
    jump.complete();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 7.0f);

    // A tween whose target is destroyed is gone without touching it.
    Object* gone = Object::create("Gone");
    Tween orphan = Tween::localPosition(*gone, {1, 1, 1}, 1.0f);
    Object::destroy(gone);
    frames(2);
    EXPECT_FALSE(orphan.isActive());
    EXPECT_EQ(engine_->tweens().activeCount(), 0u);
    (void)real;
    (void)steps;
}

TEST_F(TweenTest, ATweenComponentInASceneRestartsOnRequest) {
    // The font size goes from the Text's own 20 to 40 in half a second. The completion event
    // targets the label itself and sets it active, which it already is, so the checks below are
    // not disturbed.
    const auto spec = nlohmann::json::parse(R"({"name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "Hi", "fontSize": 20},
        {"type": "TweenAnimation", "kind": "FontSize", "to": 40, "duration": 0.5, "ease": "Linear",
         "onComplete": [{"target": "@Label", "op": "SetActive", "arg": true}]}]})");
    Object* label = Template::fromJson(spec, "inline")->instantiate();
    ASSERT_NE(label, nullptr);
    auto* text = label->getComponent<Text>();
    auto* tween = label->getComponent<TweenAnimation>();
    runFor(0.25);
    EXPECT_EQ(text->fontSize, 30);
    runFor(0.5);
    EXPECT_EQ(text->fontSize, 40);
    tween->Restart();
    // Read before any frame runs: Restart puts the start value back at once.
    EXPECT_EQ(text->fontSize, 20);
    runFor(0.5);
    EXPECT_EQ(text->fontSize, 40);
    // A kind the object cannot take is an error naming the field.
    const auto bad = nlohmann::json::parse(
        R"({"name": "B", "components": [{"type": "TweenAnimation", "kind": "Wobble", "to": 1}]})");
    try {
        // Must throw; reaching the next line fails the test.
        SceneLoader::buildTree(bad, "bad.json");
        ADD_FAILURE();
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("kind"), std::string::npos) << e.what();
    }
}

} // namespace
