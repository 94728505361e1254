#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Object;

// How many components of some kinds one scene load may build: `what` names the kinds together
// ("rigid bodies"), each kind counting toward it.
struct ComponentLimit {
    const char* what;
    int most;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<Component*(Object&)> add;
    std::function<bool(const Component&)> isInstance;
    std::optional<ComponentLimit> limit;
};

// Maps component type names, as scene files write them, to their classes.
class ComponentRegistry {
public:
    static void add(ComponentType type);
    static const ComponentType* find(std::string_view name);
    static const ComponentType* find(std::type_index type);
    // The registered name of a component's class (or its compiler name if unregistered).
    static const std::string& nameOf(const Component& component);
    static std::vector<std::string> names();
};

template <class T> struct RegisterComponent {
    explicit RegisterComponent(const char* name, std::optional<ComponentLimit> limit = std::nullopt) {
        ComponentRegistry::add(ComponentType{
            name, std::type_index(typeid(T)), [](Object& o) -> Component* { return o.addComponent<T>(); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, limit});
    }
};

} // namespace engine

// Registers a component class under its own name, for scene files: place once in its .cpp file.
#define ENGINE_COMPONENT(T) static const ::engine::RegisterComponent<T> engineRegister_##T(#T)
// The same for a kind of which one scene load may build only so many (see ComponentLimit).
#define ENGINE_COMPONENT_LIMITED(T, what, most)                                                              \
    static const ::engine::RegisterComponent<T> engineRegister_##T(#T, ::engine::ComponentLimit{what, most})
