#include "engine/app/Engine.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/CallbackWorker.h"
#include "engine/ads/ServiceClock.h"
#include "engine/analytics/AnalyticsService.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/Presentation.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioState.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Clock.h"
#include "engine/core/DeviceState.h"
#include "engine/core/EngineLocals.h"
#include "engine/core/HandleTable.h"
#include "engine/core/LayerTable.h"
#include "engine/core/LogBook.h"
#include "engine/core/MainThread.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDirectory.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/render/RenderLists.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiEvents.h"

#include <utility>

namespace engine {

namespace {
// A frame that falls far behind runs at most this many physics steps and drops the rest.
constexpr int kMaxStepsPerFrame = 8;

template <class T, class... Args> T& make(Systems& systems, std::unique_ptr<T>& owner, Args&&... args) {
    owner = std::make_unique<T>(std::forward<Args>(args)...);
    systems.put(owner.get());
    return *owner;
}

// Out of the table first: what the system's teardown calls finds it gone, not half destroyed.
template <class T> void drop(Systems& systems, std::unique_ptr<T>& owner) {
    systems.put<T>(nullptr);
    owner.reset();
}
} // namespace

Engine& Engine::current() {
    return Systems::get<Engine>();
}

Engine* Engine::currentOrNull() {
    return Systems::find<Engine>();
}

Engine::Engine(const EngineOptions& options) : options_(options) {
    systems_.put(this);
    previous_ = systems_.makeCurrent();
    make(systems_, log_).echoLevel = options.logEchoLevel;
    make(systems_, handles_);
    make(systems_, locals_);
    make(systems_, settings_).dataDirOverride = options.dataDir;
    make(systems_, device_).openUrlEnabled = options.openUrls;
    make(systems_, time_);
    make(systems_, random_, options.seed);
    make(systems_, input_).screen = {options.screenWidth, options.screenHeight};
    make(systems_, inputSystem_);
    make(systems_, audio_);
    make(systems_, mainThread_);
    make(systems_, scenes_).assets = options.assetsDir;
    make(systems_, layers_);
    make(systems_, world_);
    make(systems_, physics_);
    // The scene renderer draws the physics' debug picture without knowing the physics.
    systems_.put<DebugPicture>(physics_.get());
    make(systems_, physics2D_);
    make(systems_, navigation_);
    make(systems_, animation_);
    make(systems_, cameraRigs_);
    make(systems_, tweens_);
    make(systems_, ui_);
    make(systems_, renderLists_);
    make(systems_, serviceClock_).driven = options.serviceDelaysInRunTime;
    make(systems_, ads_);
    make(systems_, analytics_).dataDir = options.dataDir;

    scenes_->loaded.add(navigation_.get(), &Navigation::sceneLoaded);
    world_->onSceneUnloading = [this](Scene& scene) {
        ui_->sceneUnloading();
        scenes_->sceneUnloading(scene);
    };
    if (options.openAudio) AudioDevice::init(false);
}

Engine::~Engine() {
    // The outside services' workers stop first: a callback running on one reaches the systems through
    // the current engine, so none may go while it runs.
    ads::CallbackWorker::stopAll(*serviceClock_);
    // Then every object, while every system it may call on the way out is still there: those of a
    // scene loaded but not yet activated too.
    scenes_->abandonLoads();
    world_->clear();
    world_->onSceneUnloading = nullptr;
    scenes_->loaded.remove(navigation_.get(), &Navigation::sceneLoaded);
    // Then the systems in reverse order.
    drop(systems_, analytics_);
    drop(systems_, ads_);
    drop(systems_, serviceClock_);
    drop(systems_, renderLists_);
    drop(systems_, ui_);
    drop(systems_, tweens_);
    drop(systems_, cameraRigs_);
    drop(systems_, animation_);
    drop(systems_, navigation_);
    drop(systems_, physics2D_);
    systems_.put<DebugPicture>(nullptr);
    drop(systems_, physics_);
    drop(systems_, world_);
    drop(systems_, layers_);
    drop(systems_, scenes_);
    drop(systems_, mainThread_);
    drop(systems_, audio_);
    drop(systems_, inputSystem_);
    drop(systems_, input_);
    drop(systems_, random_);
    drop(systems_, time_);
    drop(systems_, device_);
    drop(systems_, settings_);
    drop(systems_, locals_);
    drop(systems_, handles_);
    drop(systems_, log_);
    systems_.put<Engine>(nullptr);
    systems_.restore(previous_);
}

void Engine::setApplicationPaused(bool paused) {
    paused_ = paused;
}

void Engine::deliverApplicationPause() {
    const bool paused = paused_ || held_;
    if (paused == pauseDelivered_) return; // also when paused and back within one frame
    pauseDelivered_ = paused;
    world_->runApplicationPause(paused);
}

void Engine::physicsSteps() {
    if (Time::timeScale() <= 0.0f) return;
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedDeltaTime - Scheduler::kEpsilon) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        if (++steps > kMaxStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        Time::setInFixedStep(true);
        world_->runPhysicsSteps();
        physics_->step(Time::fixedDeltaTime);
        physics2D_->step(Time::fixedDeltaTime);
        Time::setInFixedStep(false);
    }
}

void Engine::frame(double realDelta) {
    // A full-screen ad that was on screen when the frame began holds the game for the whole frame, as
    // a phone sends the game to the background behind it: only the ad, the input that reaches its
    // close control and the actions handed to the main thread go on, and the game hears of the pause.
    held_ = ads::AdDisplay::current().has_value();
    world_->setInFrame(true);
    Time::beginFrame(realDelta, held_);
    // 1. Input; what the outside services owe by now (and the ad on screen); touches to widgets;
    //    actions handed to the main thread.
    inputSystem_->beginFrame(static_cast<float>(realDelta));
    ads_->presenter.beginFrame(realDelta);
    ui_->beginFrame();
    MainThread::runPending();
    deliverApplicationPause();
    if (!held_) {
        world_->runStarts();
        // 2. Physics steps of game time.
        physicsSteps();
        // 3. Frame entry points, start first for the new ones.
        world_->runFrame();
        // 4. Timed sequences, calls by operation name, tweens.
        world_->scheduler().resumeSequences();
        world_->scheduler().runDueInvokes();
        tweens_->update(Time::deltaTime());
        // 5. After-frame entry points; animation with inverse kinematics; camera rigs.
        world_->runAfterFrame();
        animation_->evaluate(Time::deltaTime());
        cameraRigs_->update(Time::deltaTime());
    }
    // 6. Drawing; destroyed objects removed; a pending scene load advances (not while held).
    if (presentation_) presentation_->draw();
    world_->flushDestroyed();
    if (!held_) scenes_->endOfFrame();
    world_->setInFrame(false);
}

} // namespace engine
