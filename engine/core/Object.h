#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

// A scene object: name, tag, layer, active flag, transform, ordered children and components.
// Objects own their children and components; scenes own their root objects.
class Object : public Trackable {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    // A new object, as a root of the active scene or as a child of `parent`.
    static Object* create(std::string name, Object* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    // 0..31; the physics takes a new layer in at its next step.
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Child by name or by a path of names separated by '/', inactive children included.
    Object* findChild(std::string_view path) const;
    void setParent(Object* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Object* root();
    std::string path() const; // names from the scene root, joined with '/'
    Scene* scene() const { return scene_; }

    // Components.
    template <class T> T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        uint32_t mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = Behaviour::entryMaskOf<T>();
        attachComponent(std::move(c), mask);
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> component, uint32_t entryMask);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A final class is told by its type alone, which is much cheaper than a cast.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_) {
                if constexpr (std::is_final_v<T>) {
                    const Component& component = *c;
                    if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
                } else if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
            }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // By registered type name ("PlayerScript").
    Component* getComponent(std::string_view typeName) const;

    // Finding in the loaded scenes (the active scene and the kept objects).
    static Object* find(std::string_view nameOrPath); // active objects only
    // The object at a path of names from a root, switched off or not.
    static Object* findPath(std::string_view path);
    static Object* findWithTag(std::string_view tag); // first active object with the tag
    static std::vector<Object*> findObjectsWithTag(std::string_view tag);
    template <class T> static T* findObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> findObjectsOfType(bool includeInactive = false);
    static std::vector<Object*> roots(); // roots of the active scene, then of the kept objects

    // Destruction takes effect at the end of the frame.
    static void destroy(Object* object);
    static void destroy(Component* component);
    // Moves the object's root into the set kept across scene loads.
    static void dontDestroyOnLoad(Object* object);
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Scene;
    friend class SceneLoader;
    friend class Template;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        for (auto& ch : children_)
            ch->template collectInChildren<T>(out, includeInactive);
    }
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<Object> detach();

    Transform transform_{*this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
};

// Switches a referenced object on or off when the reference is present (scene references may be empty).
inline void setActiveIfPresent(const Ref<Object>& object, bool on) {
    if (object) object->setActive(on);
}

template <class T> T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T> T* Object::findObjectOfType(bool includeInactive) {
    for (Object* r : roots())
        if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Object* r : roots())
        r->collectInChildren<T>(out, includeInactive);
    return out;
}

} // namespace engine
