#pragma once
#include "engine/core/Event.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncLoad;
class Scene;
class Template;

// An engine's scenes: where the assets are, the build list, the loads under way and those that
// failed, the scene events and the templates read so far (read through SceneManager and Template).
class SceneDirectory {
public:
    std::filesystem::path assets;
    std::vector<std::string> buildList;
    std::filesystem::path buildFile; // empty: the game's own, Scenes/build.json
    bool buildListLoaded = false;
    std::vector<std::shared_ptr<AsyncLoad>> loads;
    std::string deferred; // a load asked for during a frame
    bool hasDeferred = false;
    Event<const std::string&> unloaded, loaded;
    std::vector<std::string> failures;                                // loads that failed during the run
    std::map<std::string, std::shared_ptr<const Template>> templates; // by path
    std::vector<std::string> placing; // the template files being placed, innermost last
    // What the load under way has built, across the templates it places: objects nested at this
    // moment, objects so far and the components of each limited kind.
    struct Building {
        int depth = 0;
        int objects = 0;
        std::map<std::string, int> counted;
    };
    Building building;

    void fail(const std::string& why);
    // At the end of a frame: a load asked for during the frame happens; asynchronous loads advance.
    void endOfFrame();
    void sceneUnloading(Scene& scene);
    // Gives up every load under way, so that a scene built and held back is torn down while the world
    // its objects reach for still stands (a run may end during a load).
    void abandonLoads();
};

} // namespace engine
