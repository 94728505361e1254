#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/app/Engine.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

EngineOptions options() {
    EngineOptions o;
    o.assetsDir = PARKOUR_ASSETS_DIR;
    o.logEchoLevel = LogLevel::Error;
    return o;
}

// Both hands held on goals in front of the chest, as a character on a pole or a zipline holds them.
class HandsOnGoals : public Behaviour {
public:
    void onAnimatorIK(int) override {
        auto* a = getComponent<Animator>();
        const Transform& t = transform();
        a->setIKPosition(AvatarIKGoal::LeftHand, t.transformPoint({-0.15f, 1.3f, 0.35f}));
        a->setIKPosition(AvatarIKGoal::RightHand, t.transformPoint({0.15f, 1.3f, 0.35f}));
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    }
};

// 100 rigged characters, each blending walk and run by its speed and holding both hands by inverse
// kinematics: one frame of animation (state machines, poses, the IK pass, the models' poses).
void AnimatedCharacters(benchmark::State& state) {
    Engine engine(options());
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        Object* o = Object::create("Character");
        o->transform().setPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
        o->addComponent<CharacterRig>();
        auto* a = o->addComponent<Animator>();
        a->setController("Animation/Parkour.controller.json");
        a->setFloat("Speed", 0.75f); // half walk, half run
        o->addComponent<HandsOnGoals>();
        animators.push_back(a);
    }
    engine.animation().evaluate(1.0f / 60.0f); // bound and posed once
    int frame = 0;
    for (auto _ : state) {
        // Now and then a character cross-fades, so fades run beside the blends.
        animators[static_cast<size_t>(frame % 100)]->crossFade(frame % 2 ? "Move" : "Climb", 0.2f);
        ++frame;
        engine.animation().evaluate(1.0f / 60.0f);
    }
    state.counters["characters"] = 100;
}
BENCHMARK(AnimatedCharacters)->Unit(benchmark::kMicrosecond);

// 50 camera rigs following and aiming at moving targets with noise, and the camera driven by one.
void CameraRigUpdates(benchmark::State& state) {
    Engine engine(options());
    Object* cam = Object::create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    std::vector<Object*> targets;
    for (int i = 0; i < 50; ++i) {
        Object* target = Object::create("Target");
        targets.push_back(target);
        Object* o = Object::create("Rig");
        auto* rig = o->addComponent<CameraRig>();
        rig->priority = i;
        rig->follow = target;
        rig->lookAt = target;
        if (i % 2)
            rig->addStage<FollowBody>()->followOffset = {0, 3, -8};
        else
            rig->addStage<FramingBody>()->deadZoneWidth = 0.2f;
        rig->addStage<AimStage>()->lookaheadTime = 0.3f;
        rig->addStage<NoiseStage>()->amplitudeGain = 0.5f;
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->transform().setPosition({std::sin(t + static_cast<float>(i)) * 3.0f, 0, t * 5.0f});
        engine.cameraRigs().update(1.0f / 60.0f);
    }
    state.counters["rigs"] = 50;
}
BENCHMARK(CameraRigUpdates)->Unit(benchmark::kMicrosecond);

// 1,000 running tweens (positions, scales and rotations, back and forth for ever): one frame.
void RunningTweens(benchmark::State& state) {
    Engine engine(options());
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::create("Tweened");
        const float f = static_cast<float>(i);
        switch (i % 3) {
        case 0:
            Tween::localPosition(*o, {f, 1, 0}, 1.0f + f * 0.001f).setLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tween::scale(*o, {2, 2, 2}, 0.5f).setEase(Ease::OutBack).setLoops(-1, LoopType::Yoyo);
            break;
        default:
            Tween::localEulerAngles(*o, {0, 360, 0}, 2.0f).setEase(Ease::Linear).setLoops(-1);
            break;
        }
    }
    for (auto _ : state)
        engine.tweens().update(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(engine.tweens().activeCount());
}
BENCHMARK(RunningTweens)->Unit(benchmark::kMicrosecond);

} // namespace
