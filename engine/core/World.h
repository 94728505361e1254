#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;
class Component;
class Behaviour;
class Scene;

// The world of objects: the active scene, the kept objects and the behaviours' per-kind lists that
// the engine's frame runs. Owned by the engine.
class World {
public:
    World();
    ~World();
    // The current engine's world.
    static World& get();

    Scheduler& scheduler() { return scheduler_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Unloads the active scene (every object destroyed at once) and makes `scene` active and live.
    void replaceActiveScene(std::unique_ptr<Scene> scene);

    // The frame's turns for behaviours, run by the engine in its frame order.
    void runStarts();
    void runPhysicsSteps();
    void runFrame();
    void runAfterFrame();
    void runApplicationPause(bool paused);
    bool inFrame() const { return inFrame_; }
    void setInFrame(bool inFrame) { inFrame_ = inFrame; }

    // Runs as a scene is about to be unloaded (the engine tells its systems).
    std::function<void(Scene&)> onSceneUnloading;

    // Destroys every object of the active scene and of the kept ones, as an unload does.
    void clear();

    // Lifecycle plumbing used by objects and components.
    void activate(Object& object);
    void deactivate(Object& object);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void queueDestroy(Object& object);
    void queueDestroy(Component& component);
    void flushDestroyed();
    void destroyNow(Object& object);

    size_t updateCount() const;

private:
    struct List {
        std::vector<Behaviour*> items;
        size_t holes = 0;
        void add(Behaviour* b, int& slot);
        void remove(int& slot);
        void compact(int listIndex);
    };
    void runList(List& list, void (Behaviour::*fn)());
    void destroyComponentNow(Component& c);

    Scheduler scheduler_; // declared first: destroyed last, after the objects that cancel their calls
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    List lists_[4];                            // update, lateUpdate, fixedUpdate, applicationPause
    std::vector<Ref<Component>> pendingStart_; // a destroyed component tests absent
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool inFrame_ = false;
};

} // namespace engine
