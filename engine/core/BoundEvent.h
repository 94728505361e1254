#pragma once
#include "engine/core/Ops.h"
#include "engine/core/Ref.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;
class Component;
class Fields;

// An event with bindings written in the scene ({"target": "@Path:Class", "op": "PlayLevel", "arg": 2},
// or "@Path" with the object operation "SetActive") and listeners added at run time.
class BoundEvent {
public:
    struct Binding {
        Ref<Object> object;
        Ref<Component> component; // absent for object operations
        std::string op;
        OpArg arg;
    };

    std::vector<Binding> bindings;

    void addListener(std::function<void()> fn, const void* token = nullptr);
    void removeListener(const void* token);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Scene bindings first, then listeners, in the order they were added. Bindings written without an
    // argument of their own receive `dynamicArg` (a slider's value, say).
    void invoke(const OpArg& dynamicArg = {});

private:
    struct Listener {
        const void* token;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

// Scene-file reading and writing (found by the field visitor through argument-dependent lookup).
void read(Fields& f, const nlohmann::json& j, BoundEvent& v);
void write(nlohmann::json& j, const BoundEvent& v);

} // namespace engine
