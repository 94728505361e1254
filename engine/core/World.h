#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

#include <memory>
#include <vector>

namespace engine {

class Object;
class Component;
class Behaviour;
class Scene;

// A part of the engine that takes a turn in the frame (input, physics, animation, drawing, loading).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}       // 1. before queued main-thread actions
    virtual void physicsStep(float) {} // 2. after the behaviours' physics step: simulate and report contacts
    virtual void afterLateUpdate() {}  // 5. animation and inverse kinematics
    virtual void render() {}           // 6. drawing
    virtual void endOfFrame() {}       // 6. after destroyed objects are removed: scene loads advance
    virtual void sceneUnloading(Scene&) {} // a scene is about to be unloaded
};

// The running game: the active scene, the kept objects, the frame loop and its lists.
class World {
public:
    static World& get();

    Scheduler& scheduler() { return scheduler_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Unloads the active scene (every object destroyed at once) and makes `scene` active and live.
    void replaceActiveScene(std::unique_ptr<Scene> scene);

    // One frame of the given real duration, in the engine's frame order.
    void frame(double realDelta);
    bool inFrame() const { return inFrame_; }

    void addSystem(System* system);
    void removeSystem(System* system);

    // Destroys everything and starts an empty scene; time and scheduling start over.
    void reset();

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
    World();
    struct List {
        std::vector<Behaviour*> items;
        size_t holes = 0;
        void add(Behaviour* b, int& slot);
        void remove(int& slot);
        void compact(int listIndex);
    };
    void runStarts();
    void runList(List& list, void (Behaviour::*fn)());
    void destroyComponentNow(Component& c);

    Scheduler scheduler_; // declared first: destroyed last, after the objects that cancel their calls
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    List lists_[3];                            // update, lateUpdate, fixedUpdate
    std::vector<Ref<Component>> pendingStart_; // a destroyed component tests absent
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<System*> systems_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
};

} // namespace engine
