#include "engine/core/SceneManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDirectory.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Systems.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
using State = SceneDirectory;

State& state() {
    return Systems::get<SceneDirectory>();
}

// The name is copied first because the scene is moved away. Listeners are told only after the
// world has taken the new scene, so they find it active.
void activate(std::unique_ptr<Scene> scene) {
    const std::string name = scene->name();
    World::get().replaceActiveScene(std::move(scene));
    Log::info("Scene \"" + name + "\" loaded");
    state().loaded.raise(name);
}

} // namespace

void SceneDirectory::fail(const std::string& why) {
    Log::error(why);
    failures.push_back(why);
}

void SceneDirectory::sceneUnloading(Scene& s) {
    const std::string n = s.name();
    unloaded.raise(n);
}

void SceneDirectory::endOfFrame() {
    if (hasDeferred) {
        // Cleared before the load, so a request made while the scene loads is kept for the next
        // frame, and a load that throws is not tried again.
        hasDeferred = false;
        try {
            SceneManager::loadSceneNow(deferred);
        } catch (const SceneError& e) {
            fail(e.what());
        }
    }
    // One asynchronous load advances at a time, in the order they were asked for.
    while (!loads.empty() && loads.front()->finished())
        loads.erase(loads.begin());
    // One stage per frame: a load is parsed in one frame, built in the next and activated in the
    // third at the earliest. A load whose activation is held stays in front, and those behind it
    // wait.
    if (!loads.empty()) loads.front()->advance();
}

void SceneDirectory::abandonLoads() {
    for (auto& load : loads)
        load->abandon();
    loads.clear();
}

AsyncLoad::AsyncLoad() = default;
// Defined here, where Scene and json are complete types, as the owning pointers need for deletion.
AsyncLoad::~AsyncLoad() = default;

void AsyncLoad::abandon() {
    built_.reset();
    doc_.reset();
    if (!done_) failed_ = true;
}

// Runs one stage per call and keeps the result for the next: the parsed document, then the built
// scene. A SceneError at any stage marks the load failed and records the reason, and does not
// reach the frame loop.
void AsyncLoad::advance() {
    try {
        switch (stage_) {
        case 0: // the file is read and parsed
            doc_ = std::make_unique<nlohmann::json>(SceneLoader::parseFile(file_));
            progress_ = 0.3f;
            stage_ = 1;
            break;
        case 1: // the objects are built; activation may still be held
            built_ = SceneLoader::buildScene(*doc_, file_.string(), name_, buildIndex_);
            doc_.reset();
            progress_ = 0.9f;
            stage_ = 2;
            break;
        default:
            // While held, progress stays at 0.9 and the built scene waits; each later call checks
            // the flag again.
            if (!allowSceneActivation) break;
            progress_ = 1.0f;
            activate(std::move(built_));
            // Set after activate returns, so listeners of the loaded event run before the load
            // counts as done.
            done_ = true;
            break;
        }
    } catch (const SceneError& e) {
        state().fail(e.what());
        failed_ = true;
    }
}

// Settled on first use and then kept: the environment variable if it is set and not empty,
// otherwise the folder compiled in. Changing the variable later has no effect.
std::filesystem::path SceneManager::assetsDir() {
    State& s = state();
    if (s.assets.empty()) {
        const char* env = std::getenv("PARKOUR_ASSETS");
        s.assets = env && *env ? std::filesystem::path(env) : std::filesystem::path(PARKOUR_ASSETS_DIR);
    }
    return s.assets;
}

std::filesystem::path SceneManager::scenesDir() {
    return assetsDir() / "Scenes";
}

void SceneManager::setAssetsDir(const std::filesystem::path& dir) {
    state().assets = dir;
    // build.json lies below the assets folder, so the list must be read again. This also drops a
    // list given through setBuildList.
    state().buildListLoaded = false;
}

void SceneManager::setBuildList(std::vector<std::string> names) {
    state().buildList = std::move(names);
    // Keeps buildList() from replacing these names with the file's.
    state().buildListLoaded = true;
}

bool SceneManager::useBuild(const std::string& name, std::string& error) {
    // The name becomes part of a file name: "demo" selects demo-build.json in the scenes folder. A
    // slash or a leading dot is refused.
    const bool plain =
        !name.empty() && name.find('/') == std::string::npos && name.find('.') != 0 && name.size() < 100;
    const std::filesystem::path file = scenesDir() / (name + "-build.json");
    std::error_code ec;
    if (!plain || !std::filesystem::is_regular_file(file, ec)) {
        error = "there is no build list \"" + name + "\" (" + file.string() + ")";
        return false;
    }
    State& s = state();
    s.buildFile = file;
    s.buildListLoaded = false;
    // Reads the list now rather than at the first load, so a damaged or empty file is reported to
    // the caller.
    if (buildList().empty()) {
        error = file.string() + " names no scene";
        return false;
    }
    return true;
}

const std::vector<std::string>& SceneManager::buildList() {
    State& s = state();
    if (!s.buildListLoaded) {
        // Set before reading, so a missing or damaged file is not read again on each call. After
        // an error the list keeps the names read before the bad entry, if there were any.
        s.buildListLoaded = true;
        s.buildList.clear();
        const auto file = s.buildFile.empty() ? scenesDir() / "build.json" : s.buildFile;
        if (std::error_code ec; std::filesystem::exists(file, ec)) {
            try {
                auto doc = SceneLoader::parseFile(file);
                if (!doc.contains("scenes") || !doc["scenes"].is_array())
                    throw SceneError(file.string() + ": expected {\"scenes\": [names...]}");
                for (auto& n : doc["scenes"]) {
                    if (!n.is_string()) throw SceneError(file.string() + ": scene names must be strings");
                    s.buildList.push_back(n.get<std::string>());
                }
            } catch (const SceneError& e) {
                Log::error(e.what());
            }
        }
    }
    return s.buildList;
}

// Gives the first position if a name is listed twice, and -1 if it is not listed.
int SceneManager::buildIndexOf(const std::string& name) {
    const auto& list = buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::nameOfBuildIndex(int index) {
    const auto& list = buildList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : std::string();
}

// Tries the build list, then a path to an existing .json file, then the scenes folder. A path such
// as "maps/Test.json" gets the name "Test" and that name's build index, or -1. The outputs count
// only when this returns true.
bool SceneManager::locate(const std::string& nameOrFile, std::filesystem::path& file, std::string& name,
                          int& index) {
    if (nameOrFile.empty()) return false;
    index = buildIndexOf(nameOrFile);
    if (index >= 0) {
        name = nameOrFile;
        // Not checked for existence here; a listed scene without its file fails when it is parsed.
        file = scenesDir() / (nameOrFile + ".json");
        return true;
    }
    const std::filesystem::path p(nameOrFile);
    if (std::error_code ec; p.extension() == ".json" && std::filesystem::exists(p, ec)) {
        file = p;
        name = p.stem().string();
        index = buildIndexOf(name);
        return true;
    }
    // A scene file of the scenes folder that is not in the build list (demo and test scenes).
    if (nameOrFile.find('/') == std::string::npos && nameOrFile.find("..") == std::string::npos) {
        const auto f = scenesDir() / (nameOrFile + ".json");
        if (std::error_code ec; std::filesystem::exists(f, ec)) {
            file = f;
            name = nameOrFile;
            index = -1;
            return true;
        }
    }
    return false;
}

void SceneManager::loadSceneNow(const std::string& nameOrFile) {
    std::filesystem::path file;
    std::string name;
    int index = -1;
    if (!locate(nameOrFile, file, name, index))
        throw SceneError("Scene \"" + nameOrFile + "\" is not in the build list and has no scene file");
    activate(SceneLoader::loadScene(file, name, index));
}

// The name is checked at once even when the load must wait, so an unknown scene gives false
// straight away. During a frame, true means only that the request was taken; a later failure shows
// up in failedLoads().
bool SceneManager::loadScene(const std::string& nameOrFile) {
    std::filesystem::path file;
    std::string name;
    int index = -1;
    if (!locate(nameOrFile, file, name, index)) {
        state().fail("Scene \"" + nameOrFile + "\" couldn't be loaded: it is not in the build list");
        return false;
    }
    if (World::get().inFrame()) {
        // There is room for one request: a second one in the same frame replaces the first.
        state().deferred = nameOrFile;
        state().hasDeferred = true;
        return true;
    }
    try {
        loadSceneNow(nameOrFile);
        return true;
    } catch (const SceneError& e) {
        state().fail(e.what());
        return false;
    }
}

bool SceneManager::loadScene(int buildIndex) {
    const std::string name = nameOfBuildIndex(buildIndex);
    // An empty name is how nameOfBuildIndex reports an index out of range.
    if (name.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: out of range");
        return false;
    }
    return loadScene(name);
}

// Nothing is read here; the work starts when endOfFrame reaches the load. The result is never
// null: an unknown scene gives a load already marked failed, which is not queued.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& nameOrFile) {
    auto load = std::make_shared<AsyncLoad>();
    std::filesystem::path file;
    std::string name;
    int index = -1;
    if (!locate(nameOrFile, file, name, index)) {
        state().fail("Scene \"" + nameOrFile + "\" couldn't be loaded: it is not in the build list");
        load->failed_ = true;
        load->name_ = nameOrFile;
        return load;
    }
    load->name_ = name;
    load->file_ = file;
    load->buildIndex_ = index;
    // The queue shares ownership, so the load goes on even if the caller drops its pointer.
    state().loads.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const std::string name = nameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: out of range");
        auto load = std::make_shared<AsyncLoad>();
        load->failed_ = true;
        return load;
    }
    return loadSceneAsync(name);
}

Scene& SceneManager::activeScene() {
    return World::get().activeScene();
}
std::string SceneManager::activeSceneName() {
    return activeScene().name();
}
int SceneManager::activeSceneBuildIndex() {
    return activeScene().buildIndex();
}

Event<const std::string&>& SceneManager::sceneUnloaded() {
    return state().unloaded;
}
Event<const std::string&>& SceneManager::sceneLoaded() {
    return state().loaded;
}

// A reference to the engine's own list, so failures recorded later appear in it too.
const std::vector<std::string>& SceneManager::failedLoads() {
    return state().failures;
}

} // namespace engine
