/*
 * Lets a component's operations be called by name with a loosely typed argument. Ops::call fetches
 * the table of the component's type, looks the name up and either runs the function or starts a
 * sequence; the opArg helpers turn the argument into the type an operation wants, with a zero,
 * false, empty or null fallback.
 */
#include "engine/core/Ops.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <typeindex>

namespace engine {

int opArgInt(const OpArg& a) {
    if (auto* v = std::get_if<int>(&a)) return *v;
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* v = std::get_if<float>(&a)) return static_cast<int>(*v);
    if (auto* v = std::get_if<bool>(&a)) return *v ? 1 : 0;
    return 0;
}
float opArgFloat(const OpArg& a) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
    return 0.0f;
}
bool opArgBool(const OpArg& a) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return *v != 0;
    return false;
}
std::string opArgString(const OpArg& a) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    return {};
}
Object* opArgObject(const OpArg& a) {
    if (auto* v = std::get_if<Ref<Object>>(&a)) return v->get();
    return nullptr;
}

// Adding a name again replaces its earlier entry.
void Ops::add(const char* name, std::function<void(Component&, const OpArg&)> fn) {
    Entry e;
    e.call = std::move(fn);
    entries_[name] = std::move(e);
}

const Ops::Entry* Ops::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// The table is filled by the first component of each concrete type and then shared by all others
// of that type, so an operation must act on the component passed to it, not on a captured one.
const Ops& Ops::of(Component& component) {
    static std::unordered_map<std::type_index, Ops> tables;
    const std::type_index type(typeid(component));
    auto it = tables.find(type);
    if (it != tables.end()) return it->second;
    Ops table;
    component.ops(table);
    return tables.emplace(type, std::move(table)).first->second;
}

bool Ops::call(Component& component, std::string_view name, const OpArg& arg) {
    const Entry* e = of(component).find(name);
    if (!e) return false;
    if (e->call) {
        e->call(component, arg);
    } else if (e->sequence) {
        // Sequences run on a Behaviour; for any other component the call reports false, as for an
        // unknown name.
        auto* b = dynamic_cast<Behaviour*>(&component);
        if (!b) return false;
        b->startSequence(e->sequence(component));
    }
    return true;
}

} // namespace engine
