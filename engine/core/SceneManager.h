#pragma once
#include "engine/core/Event.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Scene;

// A scene load that runs over several frames. Progress stops at 0.9 while activation is held;
// once activation is allowed the scene replaces the active one at the end of a frame.
class AsyncLoad {
public:
    AsyncLoad();
    ~AsyncLoad();
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    bool allowSceneActivation = true;

    // Engine side: one step at the end of a frame.
    void advance();
    bool finished() const { return done_ || failed_; }
    // Engine side: the load is given up (the engine stops); a scene built and held back goes now.
    void abandon();

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    std::filesystem::path file_;
    std::unique_ptr<nlohmann::json> doc_; // while it is read
    std::unique_ptr<Scene> built_;
    float progress_ = 0.0f;
    int stage_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The build list (scene names and their indices), loading by name or index, the active scene.
class SceneManager {
public:
    static std::filesystem::path assetsDir();
    static std::filesystem::path scenesDir();
    static void setAssetsDir(const std::filesystem::path& dir);

    // The build list: from Assets/Scenes/build.json ({"scenes": [names...]}) unless set here.
    static void setBuildList(std::vector<std::string> names);
    // Starts on another build list, Assets/Scenes/NAME-build.json ({"scenes": [names...]}); false with
    // a reason when there is none by that name or it names no scene.
    static bool useBuild(const std::string& name, std::string& error);
    static const std::vector<std::string>& buildList();
    static int buildIndexOf(const std::string& name); // -1 when not in the list
    static std::string nameOfBuildIndex(int index);   // empty when out of range

    // A scene by name (build list, else a file of the scenes folder) or by a path to a .json file.
    // At once when called outside a frame, else at the end of the current frame.
    // False (with an error line) for an unknown name; a damaged file is reported when it loads.
    static bool loadScene(const std::string& nameOrFile);
    static bool loadScene(int buildIndex);
    // Loads now, whatever the frame; throws SceneError for an unknown or damaged scene.
    static void loadSceneNow(const std::string& nameOrFile);
    static std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& nameOrFile);
    static std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);

    static Scene& activeScene();
    static std::string activeSceneName();
    static int activeSceneBuildIndex();

    static Event<const std::string&>& sceneUnloaded();
    static Event<const std::string&>& sceneLoaded();

    // Resolves a name or a file to the file, its scene name and build index; false if not found.
    static bool locate(const std::string& nameOrFile, std::filesystem::path& file, std::string& name,
                       int& index);

    // The loads that failed since the last reset (an unknown scene, a damaged file), as their messages.
    static const std::vector<std::string>& failedLoads();
};

} // namespace engine
