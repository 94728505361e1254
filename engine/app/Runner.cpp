#include "engine/app/Runner.h"

#include "engine/ads/AdNetwork.h"
#include "engine/analytics/App.h"
#include "engine/app/Engine.h"
#include "engine/app/Presentation.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine {

// A constant initial value is in place before dynamic initialisers run, so a factory installed by
// another file's static initialiser is not overwritten.
Presentation* (*Presentation::factory)() = nullptr;

namespace {

nlohmann::json vec3Json(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// A path that finds nothing yields JSON null instead of an error, and "text" appears just for
// objects with a Text component.
nlohmann::json watched(const std::string& path) {
    Object* o = Object::findPath(path);
    if (!o) return nullptr;
    nlohmann::json w;
    w["position"] = vec3Json(o->transform().position());
    w["rotation"] = vec3Json(o->transform().eulerAngles());
    w["active"] = o->activeInHierarchy();
    if (auto* text = o->getComponent<Text>()) w["text"] = text->text;
    return w;
}

// What the script's steps do in this run.
void installScriptHooks(ScriptPlayer& script, Presentation* presentation) {
    auto& h = script.hooks();
    h.press = [](const std::string& path) { return UiEvents::pressAsTouch(path); };
    h.type = [](const std::string& path, const std::string& text) { return UiEvents::typeInto(path, text); };
    h.key = [](const std::string& key) -> std::string {
        if (!Input::injectKeyDown(key)) return "unknown key name";
        Input::injectKeyUp(key);
        return {};
    };
    h.axis = [](const std::string& axis, float value) -> std::string {
        Input::setAxisOverride(axis, value);
        return {};
    };
    h.touch = [](float x, float y, bool drag, float toX, float toY, float seconds) -> std::string {
        // Script points are pixels from the top-left corner, as screenshots show them.
        const float height = static_cast<float>(Input::screenSize().y);
        Engine::current().inputSystem().drag({x, height - y},
                                             drag ? glm::vec2(toX, height - toY) : glm::vec2(x, height - y),
                                             drag ? seconds : 0.0f);
        return {};
    };
    h.hold = [](const std::string& name, bool down) -> std::string {
        static const char* const buttons[] = {"mouse left", "mouse right", "mouse middle"};
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int b = 0; b < 3; ++b)
            if (lower == buttons[b]) {
                down ? Input::injectMouseButtonDown(b) : Input::injectMouseButtonUp(b);
                return {};
            }
        const bool known = down ? Input::injectKeyDown(name) : Input::injectKeyUp(name);
        return known ? std::string() : "unknown key name";
    };
    h.mouse = [](float x, float y, float seconds) -> std::string {
        const float height = static_cast<float>(Input::screenSize().y);
        Engine::current().inputSystem().moveMouse({x, height - y}, seconds);
        return {};
    };
    h.scroll = [](float notches) -> std::string {
        Input::injectMouseWheel(notches);
        return {};
    };
    if (presentation)
        h.screenshot = [presentation](const std::string& file) {
            std::string why;
            return presentation->screenshot(file, why) ? std::string() : why;
        };
}

// Leaves the engine without a presentation before the presentation goes.
struct PresentationLink {
    Engine& engine;
    Presentation* presentation;
    PresentationLink(Engine& e, Presentation* p) : engine(e), presentation(p) { e.setPresentation(p); }
    ~PresentationLink() {
        engine.setPresentation(nullptr);
        if (presentation) presentation->close();
    }
};

} // namespace

nlohmann::json Runner::uiJson(const UiElement& e) {
    // Whole pixels, with the far edges rounded as they lie, so that touching rects stay touching.
    const float x0 = std::round(e.rect.x), y0 = std::round(e.rect.y);
    const float x1 = std::round(e.rect.x + e.rect.width), y1 = std::round(e.rect.y + e.rect.height);
    nlohmann::json j{
        {"path", e.path},
        {"rect",
         {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)}}};
    if (e.text) j["text"] = *e.text;
    if (e.ad) j["ad"] = true;
    if (e.opaque) j["opaque"] = true;
    if (e.cut) j["cut"] = true;
    return j;
}

nlohmann::json Runner::state(const std::vector<std::string>& watch, const std::vector<UiElement>* ui) {
    nlohmann::json s;
    Scene& scene = SceneManager::activeScene();
    s["scene"] = scene.name();
    s["buildIndex"] = scene.buildIndex();
    s["frame"] = Time::frameCount();
    s["gameTime"] = Time::timePrecise();
    s["realTime"] = Time::realtimeSinceStartup();
    s["timeScale"] = Time::timeScale();
    s["settings"] = Settings::all();
    if (!watch.empty()) {
        nlohmann::json objects = nlohmann::json::object();
        for (const std::string& path : watch)
            objects[path] = watched(path);
        s["objects"] = std::move(objects);
    }
    if (ui) {
        nlohmann::json list = nlohmann::json::array();
        for (const UiElement& e : *ui)
            list.push_back(uiJson(e));
        s["ui"] = std::move(list);
    }
    return s;
}

int Runner::main(int argc, char** argv) {
    // Skips the program name in argv[0].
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
    ScriptPlayer script;
    if (!o.script.empty() && !script.load(o.script, error)) {
        err << "parkour: " << error << "\n";
        return 2;
    }
    // The last frame's picture goes to a regular file or a new path: refused now rather than after the run.
    if (const std::string kind = o.screenshot.empty() ? std::string() : RegularFile::notRegular(o.screenshot);
        !kind.empty()) {
        err << "parkour: --screenshot " << o.screenshot << " is " << kind << ", not a regular file\n";
        return 2;
    }

    EngineOptions eo;
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.screenWidth = o.width;
    eo.screenHeight = o.height;
    eo.openAudio = !o.headless; // headless runs count sounds without a device
    eo.serviceDelaysInRunTime = o.headless;
    eo.openUrls = !o.headless;
    Engine engine(eo);

    std::unique_ptr<Presentation> presentation;
    if (Presentation::factory) presentation.reset(Presentation::factory());
    if (!presentation && (!o.headless || !o.screenshot.empty())) {
        err << "parkour: this build has no window or renderer; run with --headless (and without "
               "--screenshot)\n";
        return 2;
    }
    PresentationLink link(engine, presentation.get());

    Settings::openDefault();
    ads::AdNetwork::configure(Settings::dataDir());
    ads::AdNetwork::setReachabilityProbe(&Device::internetReachable);
    analytics::App::configure(Settings::dataDir());
    installScriptHooks(script, presentation.get());
    engine.physics().setDebugDrawing(o.debugPhysics);
    const auto debugKey = Input::keyFromName("F3");

    if (presentation && !presentation->open(o, error)) {
        err << "parkour: " << error << "\n";
        return 2;
    }

    if (!o.build.empty() && !SceneManager::useBuild(o.build, error)) {
        err << "parkour: " << error << "\n";
        return 2;
    }
    const std::string first = o.scene.empty() ? SceneManager::nameOfBuildIndex(0) : o.scene;
    if (first.empty()) {
        err << "parkour: no scene to start: the build list is empty and no --scene was given\n";
        return 2;
    }
    try {
        SceneManager::loadSceneNow(first);
    } catch (const SceneError& e) {
        err << "parkour: " << e.what() << "\n";
        return 2;
    }

    long limit = -1;
    if (o.frames) limit = *o.frames;
    if (o.seconds) limit = static_cast<long>(std::ceil(*o.seconds / o.dt - 1e-9));
    const bool finalPicture = presentation && !o.screenshot.empty();
    // The readout of the interface is of the last frame, which a headless run must draw then.
    const bool drawLast = finalPicture || (presentation && o.ui && o.printState);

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
        // The picture of this frame is wanted when a screenshot is due before the next one, or when it
        // may be the run's last and the run ends with one (a window can close at any frame).
        if (presentation) {
            const bool lastFrame = limit >= 0 && frame + 1 == limit;
            if (script.picturesBy(Time::realtimeSinceStartup() + dt, drawLast) ||
                (drawLast && (lastFrame || !o.headless)))
                presentation->keepNextFrame();
        }
        engine.frame(dt);
        // F3 switches the physics' debug picture (colliders and rays) from the next frame on.
        if (debugKey && Input::getKeyDown(*debugKey))
            engine.physics().setDebugDrawing(!engine.physics().debugDrawing());
    }

    // A scene that failed to load during the run is bad input too, not a normal end.
    if (status == 0 && !SceneManager::failedLoads().empty()) {
        err << "parkour: " << SceneManager::failedLoads().front() << "\n";
        status = 2;
    }
    if (status == 0 && finalPicture && !presentation->screenshot(o.screenshot, error)) {
        err << "parkour: " << error << "\n";
        status = 2;
    }
    if (o.printState) {
        static const std::vector<UiElement> nothingDrawn;
        const std::vector<UiElement>* ui = nullptr;
        if (o.ui) ui = presentation ? &presentation->drawnInterface() : &nothingDrawn;
        out << state(o.watch, ui).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    }
    return status;
}

} // namespace engine
