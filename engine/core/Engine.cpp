#include "engine/core/Engine.h"

#include "engine/ads/AdsSdk.h"
#include "engine/ads/ServiceClock.h"
#include "engine/analytics/AnalyticsService.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/Presentation.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioState.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Clock.h"
#include "engine/core/DeviceState.h"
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

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
std::atomic<Engine*> currentEngine{nullptr};
// A frame that falls far behind runs at most this many physics steps and drops the rest.
constexpr int kMaxStepsPerFrame = 8;
} // namespace

Engine& Engine::current() {
    Engine* e = currentEngine.load(std::memory_order_acquire);
    if (!e) {
        std::fputs("engine: no engine is running (construct an engine::Engine first)\n", stderr);
        std::abort();
    }
    return *e;
}

Engine* Engine::currentOrNull() {
    return currentEngine.load(std::memory_order_acquire);
}

Engine::Engine(const EngineOptions& options) : options_(options) {
    previous_ = currentEngine.exchange(this);
    log_ = std::make_unique<LogBook>();
    log_->echoLevel = options.logEchoLevel;
    handles_ = std::make_unique<HandleTable>();
    settings_ = std::make_unique<SettingsStore>();
    settings_->dataDirOverride = options.dataDir;
    device_ = std::make_unique<DeviceState>();
    device_->openUrlEnabled = options.openUrls;
    time_ = std::make_unique<Clock>();
    random_ = std::make_unique<RandomSource>(options.seed);
    input_ = std::make_unique<InputState>();
    input_->screen = {options.screenWidth, options.screenHeight};
    inputSystem_ = std::make_unique<InputSystem>();
    audio_ = std::make_unique<AudioState>();
    mainThread_ = std::make_unique<MainThreadQueue>();
    scenes_ = std::make_unique<SceneDirectory>();
    scenes_->assets = options.assetsDir;
    layers_ = std::make_unique<LayerTable>();
    world_ = std::make_unique<World>();
    physics_ = std::make_unique<PhysicsWorld>();
    physics2D_ = std::make_unique<PhysicsWorld2D>();
    navigation_ = std::make_unique<Navigation>();
    animation_ = std::make_unique<AnimationSystem>();
    cameraRigs_ = std::make_unique<CameraRigs>();
    tweens_ = std::make_unique<Tweens>();
    ui_ = std::make_unique<UiEvents>();
    renderLists_ = std::make_unique<RenderLists>();
    serviceClock_ = std::make_unique<ads::ServiceClock>();
    serviceClock_->driven = options.serviceDelaysInRunTime;
    ads_ = std::make_unique<ads::AdsSdk>();
    analytics_ = std::make_unique<analytics::AnalyticsService>();
    analytics_->dataDir = options.dataDir;

    scenes_->loaded.add(navigation_.get(), &Navigation::sceneLoaded);
    world_->onSceneUnloading = [this](Scene& scene) {
        ui_->sceneUnloading();
        scenes_->sceneUnloading(scene);
    };
    if (options.openAudio) AudioDevice::init(false);
}

Engine::~Engine() {
    // Every object goes first, while every system it may call on the way out is still there: those of
    // a scene loaded but not yet activated too.
    scenes_->abandonLoads();
    world_->clear();
    world_->onSceneUnloading = nullptr;
    scenes_->loaded.remove(navigation_.get(), &Navigation::sceneLoaded);
    // Then the systems in reverse order: the services' workers are joined before anything their
    // callbacks reach goes away.
    analytics_.reset();
    ads_.reset();
    serviceClock_.reset();
    renderLists_.reset();
    ui_.reset();
    tweens_.reset();
    cameraRigs_.reset();
    animation_.reset();
    navigation_.reset();
    physics2D_.reset();
    physics_.reset();
    world_.reset();
    layers_.reset();
    scenes_.reset();
    mainThread_.reset();
    audio_.reset();
    inputSystem_.reset();
    input_.reset();
    random_.reset();
    time_.reset();
    device_.reset();
    settings_.reset();
    handles_.reset();
    log_.reset();
    Engine* self = this;
    currentEngine.compare_exchange_strong(self, previous_);
}

void Engine::setApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    pauseToDeliver_ = true;
}

void Engine::deliverApplicationPause() {
    if (!pauseToDeliver_) return;
    pauseToDeliver_ = false;
    if (paused_ == pauseDelivered_) return; // paused and back within one frame
    pauseDelivered_ = paused_;
    world_->runApplicationPause(paused_);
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
    world_->setInFrame(true);
    Time::beginFrame(realDelta);
    // 1. Input; what the outside services owe by now (and the ad on screen); touches to widgets;
    //    actions handed to the main thread.
    inputSystem_->beginFrame();
    ads_->presenter.beginFrame();
    ui_->beginFrame();
    MainThread::runPending();
    deliverApplicationPause();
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
    // 6. Drawing; destroyed objects removed; a pending scene load advances.
    if (presentation_) presentation_->draw();
    world_->flushDestroyed();
    scenes_->endOfFrame();
    world_->setInFrame(false);
}

} // namespace engine
