#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class Object;
class Component;

// The one argument a button binding or a call by name can carry.
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

int opArgInt(const OpArg& a);
float opArgFloat(const OpArg& a);
bool opArgBool(const OpArg& a);
std::string opArgString(const OpArg& a);
Object* opArgObject(const OpArg& a);

// The table of a component class's operations callable by name: filled once per class by its
// ops() override, e.g. `o("PlayLevel", &LevelMenu::PlayLevel);`.
class Ops {
public:
    struct Entry {
        std::function<void(Component&, const OpArg&)> call;
        // Set for operations that are timed sequences.
        std::function<Sequence(Component&)> sequence;
    };

    template <class C> void operator()(const char* name, void (C::*fn)()) {
        add(name, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(int)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgInt(a)); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(float)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgFloat(a)); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(bool)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgBool(a)); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(const std::string&)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgString(a)); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(std::string)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgString(a)); });
    }
    template <class C> void operator()(const char* name, void (C::*fn)(Object*)) {
        add(name, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(opArgObject(a)); });
    }
    template <class C> void operator()(const char* name, Sequence (C::*fn)()) {
        Entry e;
        e.sequence = [fn](Component& c) { return (static_cast<C&>(c).*fn)(); };
        entries_[name] = std::move(e);
    }

    const Entry* find(std::string_view name) const;

    // The table of the component's class (built on first use, then cached).
    static const Ops& of(Component& component);

    // Calls the named operation of a component with an argument; false if it has none.
    static bool call(Component& component, std::string_view name, const OpArg& arg = {});

private:
    void add(const char* name, std::function<void(Component&, const OpArg&)> fn);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

} // namespace engine
