/*
 * Keeps one process-wide table of component types, searchable by scene-file name or by C++ type.
 * Both lookups return null for an unknown key, while nameOf falls back on the compiler's type
 * name.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {
struct Registry {
    // The transparent comparator lets find() search with a string_view without building a string.
    std::map<std::string, ComponentType, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    std::unordered_map<std::type_index, std::unique_ptr<std::string>> unregisteredNames;
};
Registry& registry() {
    // Built on first use, because static RegisterComponent objects may call add() before other
    // statics are initialised.
    static Registry r;
    return r;
}
} // namespace

void ComponentRegistry::add(ComponentType type) {
    auto& r = registry();
    const std::type_index t = type.type;
    auto [it, inserted] = r.byName.insert_or_assign(type.name, std::move(type));
    // Map nodes do not move on later insertions, so this pointer stays valid.
    r.byType.insert_or_assign(t, &it->second);
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const std::string& ComponentRegistry::nameOf(const Component& component) {
    const std::type_index t(typeid(component));
    if (const ComponentType* type = find(t)) return type->name;
    auto& names = registry().unregisteredNames;
    auto& slot = names[t];
    if (!slot) slot = std::make_unique<std::string>(t.name());
    return *slot;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [name, type] : registry().byName)
        out.push_back(name);
    return out;
}

} // namespace engine
