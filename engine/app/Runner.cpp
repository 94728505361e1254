#include "engine/app/Runner.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/CallbackWorker.h"
#include "engine/analytics/App.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/Presentation.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <thread>

namespace engine {

Presentation* (*Presentation::factory)() = nullptr;

nlohmann::json Runner::state() {
    nlohmann::json s;
    Scene& scene = SceneManager::activeScene();
    s["scene"] = scene.name();
    s["buildIndex"] = scene.buildIndex();
    s["frame"] = Time::frameCount();
    s["gameTime"] = Time::timePrecise();
    s["realTime"] = Time::realtimeSinceStartup();
    s["timeScale"] = Time::timeScale();
    s["settings"] = Settings::all();
    return s;
}

int Runner::main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run(args, std::cout, std::cerr);
}

int Runner::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    std::string error;
    if (!RunOptions::parse(args, options, error)) {
        err << "parkour: " << error << "\n" << RunOptions::usage();
        return 2;
    }
    if (options.help) {
        out << RunOptions::usage();
        return 0;
    }
    return run(options, out, err);
}

int Runner::run(const RunOptions& o, std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<Presentation> presentation;
    if (Presentation::factory) presentation.reset(Presentation::factory());
    if (!presentation && (!o.headless || !o.screenshot.empty())) {
        err << "parkour: this build has no window or renderer yet; run with --headless (and without "
               "--screenshot)\n";
        return 2;
    }

    ScriptPlayer script;
    if (!o.script.empty() && !script.load(o.script, error)) {
        err << "parkour: " << error << "\n";
        return 2;
    }

    if (!o.dataDir.empty()) Settings::setDataDir(o.dataDir);
    Settings::openDefault();
    installEngineSystems();
    // Headless runs count the outside services' delays in the run's own time, so they repeat exactly.
    ads::CallbackWorker::driveClock(o.headless);
    ads::AdNetwork::configure(Settings::dataDir());
    ads::AdNetwork::setReachabilityProbe(&Device::internetReachable);
    analytics::App::configure(Settings::dataDir());
    AudioDevice::init(o.headless);
    Input::setScreenSize(o.width, o.height);
    Random::seed(o.seed);
    if (o.headless) Device::setOpenUrlEnabled(false);

    if (presentation && !presentation->open(o, error)) {
        err << "parkour: " << error << "\n";
        return 2;
    }

    const std::string first = o.scene.empty() ? SceneManager::nameOfBuildIndex(0) : o.scene;
    if (first.empty()) {
        err << "parkour: no scene to start: the build list is empty and no --scene was given\n";
        return 2;
    }
    SceneManager::reset();
    try {
        SceneManager::loadSceneNow(first);
    } catch (const SceneError& e) {
        err << "parkour: " << e.what() << "\n";
        return 2;
    }

    if (presentation)
        ScriptPlayer::hooks().screenshot = [p = presentation.get()](const std::string& file) {
            std::string why;
            return p->screenshot(file, why) ? std::string() : why;
        };

    long limit = -1;
    if (o.frames) limit = *o.frames;
    if (o.seconds) limit = static_cast<long>(std::ceil(*o.seconds / o.dt - 1e-9));

    int status = 0;
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (Device::quitRequested()) break;
        if (presentation && !presentation->pump()) break;
        const ScriptPlayer::Result r = script.runDue(Time::realtimeSinceStartup(), error);
        if (r == ScriptPlayer::Result::Stop) break;
        if (r == ScriptPlayer::Result::Failed) {
            err << "parkour: " << error << "\n";
            status = 3;
            break;
        }
        double dt = o.dt;
        if (!o.headless) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
            last = now;
        }
        World::get().frame(dt);
        if (presentation) presentation->present();
    }

    // A scene that failed to load during the run is bad input too, not a normal end.
    if (status == 0 && !SceneManager::failedLoads().empty()) {
        err << "parkour: " << SceneManager::failedLoads().front() << "\n";
        status = 2;
    }
    if (status == 0 && presentation && !o.screenshot.empty() &&
        !presentation->screenshot(o.screenshot, error)) {
        err << "parkour: " << error << "\n";
        status = 2;
    }
    if (o.printState)
        out << state().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    ScriptPlayer::hooks().screenshot = nullptr;
    if (presentation) presentation->close();
    World::get().reset();
    ads::CallbackWorker::driveClock(false);
    ads::AdNetwork::waitIdle();
    ads::AdDisplay::reset();
    AudioDevice::shutdown();
    Settings::close();
    return status;
}

} // namespace engine
