#pragma once
#include "engine/core/Log.h"
#include "engine/core/Systems.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class LogBook;
class HandleTable;
class EngineLocals;
class SettingsStore;
class DeviceState;
class Clock;
class RandomSource;
class InputState;
class InputSystem;
class AudioState;
class MainThreadQueue;
class SceneDirectory;
class LayerTable;
class World;
class PhysicsWorld;
class PhysicsWorld2D;
class Navigation;
class AnimationSystem;
class CameraRigs;
class Tweens;
class UiEvents;
class RenderLists;
class Presentation;
namespace ads {
class AdsSdk;
class ServiceClock;
} // namespace ads
namespace analytics {
class AnalyticsService;
} // namespace analytics

struct EngineOptions {
    // Where the settings store and the services' files live; empty: the user's data folder.
    std::filesystem::path dataDir;
    // The game's assets (scenes and templates); empty: $PARKOUR_ASSETS, else the source tree's.
    std::filesystem::path assetsDir;
    uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    // Opens the sound device (headless runs have none: sounds are counted, not heard).
    bool openAudio = false;
    // The outside services' delays count the run's own real time instead of the wall clock, so a
    // run at a fixed frame time repeats exactly.
    bool serviceDelaysInRunTime = false;
    // Accepted web addresses start the user's browser (off: they are only recorded).
    bool openUrls = false;
    // Log lines below this level are kept but not echoed to standard error.
    LogLevel logEchoLevel = LogLevel::Info;
};

// The engine: it owns every system and what they share, creates them in one declared order and
// tears them down in reverse, on every path out. It sits above every module: game code and the modules
// reach the current engine's systems through their static faces (Time::deltaTime(),
// Settings::getInt(...), Object::find(...)), which find them in the engine's table of systems; a test
// builds a fresh Engine instead of resetting anything.
//
// One engine is current at a time; an engine made while another is current takes over until it is
// destroyed. Main thread only, but for what the systems themselves allow from other threads (the log,
// the main-thread queue, the services' workers).
class Engine {
public:
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; a program error (aborts with a message) when none is.
    static Engine& current();
    static Engine* currentOrNull();

    const EngineOptions& options() const { return options_; }

    // One frame of the given real duration, in the engine's frame order:
    // While a full-screen ad is on screen only step 1 and the drawing run (see held()).
    // 1. input; what the outside services owe by now; touches to widgets; the main-thread queue;
    // 2. physics steps of game time: behaviours' physics step, simulation, contacts;
    // 3. frame entry points (start first for the new ones);
    // 4. timed sequences, then calls by operation name;
    // 5. after-frame entry points; animation with inverse kinematics; camera rigs;
    // 6. drawing; destroyed objects removed; a pending scene load advances.
    void frame(double realDelta);

    // The window or offscreen surface that draws step 6 (none: nothing is drawn). Not owned.
    void setPresentation(Presentation* presentation) { presentation_ = presentation; }
    Presentation* presentation() const { return presentation_; }

    // The application went to the background (window hidden, minimised or out of focus) or came back.
    // Behaviours hear of it, once per change, at the start of the next frame; so they do when a
    // full-screen ad holds the game and when it lets go.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_ || held_; }
    // A full-screen ad covers the game: this frame moves nothing of the game (no game or unscaled
    // time, physics, entry points, sequences, delayed calls, tweens, animation or scene loads).
    bool held() const { return held_; }

    LogBook& log() { return *log_; }
    HandleTable& handles() { return *handles_; }
    SettingsStore& settings() { return *settings_; }
    DeviceState& device() { return *device_; }
    Clock& time() { return *time_; }
    RandomSource& random() { return *random_; }
    InputState& input() { return *input_; }
    InputSystem& inputSystem() { return *inputSystem_; }
    AudioState& audio() { return *audio_; }
    MainThreadQueue& mainThread() { return *mainThread_; }
    ads::ServiceClock& serviceClock() { return *serviceClock_; }
    SceneDirectory& scenes() { return *scenes_; }
    LayerTable& layers() { return *layers_; }
    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }
    PhysicsWorld2D& physics2D() { return *physics2D_; }
    Navigation& navigation() { return *navigation_; }
    AnimationSystem& animation() { return *animation_; }
    CameraRigs& cameraRigs() { return *cameraRigs_; }
    Tweens& tweens() { return *tweens_; }
    UiEvents& ui() { return *ui_; }
    RenderLists& renderLists() { return *renderLists_; }
    ads::AdsSdk& ads() { return *ads_; }
    analytics::AnalyticsService& analytics() { return *analytics_; }

private:
    void physicsSteps();
    void deliverApplicationPause();

    EngineOptions options_;
    Systems systems_;
    Systems* previous_ = nullptr;
    Presentation* presentation_ = nullptr;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    bool held_ = false;
    bool pauseDelivered_ = false;

    // The systems, in their declared order: created top to bottom, destroyed bottom to top.
    std::unique_ptr<LogBook> log_;
    std::unique_ptr<HandleTable> handles_;
    std::unique_ptr<EngineLocals> locals_; // the game's EngineLocal statics
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<DeviceState> device_;
    std::unique_ptr<Clock> time_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<InputSystem> inputSystem_;
    std::unique_ptr<AudioState> audio_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<SceneDirectory> scenes_;
    std::unique_ptr<LayerTable> layers_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PhysicsWorld2D> physics2D_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<CameraRigs> cameraRigs_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<UiEvents> ui_;
    std::unique_ptr<RenderLists> renderLists_;
    std::unique_ptr<ads::ServiceClock> serviceClock_;
    std::unique_ptr<ads::AdsSdk> ads_;
    std::unique_ptr<analytics::AnalyticsService> analytics_;
};

} // namespace engine
