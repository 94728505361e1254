#pragma once
#include "engine/core/Trackable.h"

#include <cstdint>
#include <string>

namespace engine {

class Object;
class Transform;
class Fields;
class Ops;

// Base of everything attached to an object. The entry points below run as the world's frame order
// says; a component's serialised fields are listed once in fields().
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in a loaded scene.
    bool isActiveAndEnabled() const { return live_; }
    // The entry points its class overrides (Behaviour::EntryBits; 0 for plain components).
    uint32_t entryMask() const { return entryMask_; }

    template <class T> T* getComponent() const;

    // Serialised fields, read from and written to scene files.
    virtual void fields(Fields&) {}
    // Operations that can be called by name (delayed calls, button bindings).
    virtual void ops(Ops&) {}

    // Entry points.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class World;
    friend class SceneLoader;
    Object* object_ = nullptr;
    uint32_t entryMask_ = 0;
    int listSlot_[4] = {-1, -1, -1, -1};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool startQueued_ = false;
};

} // namespace engine
