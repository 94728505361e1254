#include "engine/core/BoundEvent.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void BoundEvent::addListener(std::function<void()> fn, const void* token) {
    listeners_.push_back({token, std::move(fn)});
}

// The token is only compared, never followed. Every listener added with it goes, and null matches
// those added with a null token.
void BoundEvent::removeListener(const void* token) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.token == token; }),
        listeners_.end());
}

void BoundEvent::removeAllListeners() {
    listeners_.clear();
}

void BoundEvent::invoke(const OpArg& dynamicArg) {
    const auto bound = bindings; // a binding may change this event
    for (const Binding& b : bound) {
        // The component is tested first because a component binding has its object set as well.
        if (b.component) {
            // An argument stored in the binding wins over the caller's: with 3 stored, invoke(7)
            // still passes 3. monostate means that none is stored.
            const OpArg& arg = std::holds_alternative<std::monostate>(b.arg) ? dynamicArg : b.arg;
            if (!Ops::call(*b.component, b.op, arg))
                Log::error("Bound operation " + b.component->typeName() + "." + b.op + " not found");
        } else if (b.object) {
            if (b.op == "SetActive")
                b.object->setActive(
                    opArgBool(std::holds_alternative<std::monostate>(b.arg) ? dynamicArg : b.arg));
            else
                Log::error("Unknown object operation \"" + b.op + "\"");
        } else {
            Log::warning("A bound operation \"" + b.op + "\" has no target any more");
        }
    }
    // Copied only after the bindings have run, so listeners they add or remove already count this
    // time. Changes made by a listener wait for the next invoke: one removed by an earlier
    // listener still runs in this round.
    const auto listeners = listeners_;
    for (auto& l : listeners)
        if (l.fn) l.fn();
}

void read(Fields& f, const nlohmann::json& j, BoundEvent& v) {
    if (!j.is_array()) f.fail("expected a list of bindings");
    v.bindings.clear();
    v.bindings.reserve(j.size()); // keeps the slots stable for the references resolved later
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& item = j[i];
        LoadContext* ctx = f.context();
        // Paired with the pop_back at the end of the loop body; without that, the path would grow
        // with each binding.
        if (ctx) ctx->enterIndex(i);
        if (!item.is_object() || !item.contains("target") || !item.contains("op") || !item["op"].is_string())
            f.fail("expected a binding {\"target\": \"@Path:Class\", \"op\": \"Name\", \"arg\": value}");
        BoundEvent::Binding& b = v.bindings.emplace_back();
        b.op = item["op"].get<std::string>();
        if (item.contains("arg")) {
            const auto& a = item["arg"];
            // The integer test must come before is_number, which is true for integers too: 5 is
            // kept as an int, 5.0 as a float.
            if (a.is_boolean())
                b.arg = a.get<bool>();
            else if (a.is_number_integer()) {
                int n = 0;
                fieldio::read(f, a, n); // range-checked, as every int field
                b.arg = n;
            } else if (a.is_number()) {
                float x = 0;
                fieldio::read(f, a, x);
                b.arg = x;
            } else if (a.is_string() && a.get<std::string>().rfind('@', 0) == 0) {
                // An empty reference and not monostate, so that invoke does not put the caller's
                // argument in its place.
                b.arg = Ref<Object>();
                // The function finds its slot through v and the index, so v must stay alive and in
                // place, with its bindings in the same order, until it has run.
                fieldio::readRef(f, a, [&v, i](Object* o, const std::string& typeName) -> std::string {
                    if (!typeName.empty()) return "an argument names an object, not a component";
                    v.bindings[i].arg = Ref<Object>(o);
                    return {};
                });
            } else if (a.is_string())
                b.arg = a.get<std::string>();
            else if (!a.is_null())
                f.fail("a binding's argument must be a number, a string, true/false or an object reference");
        }
        const std::string op = b.op;
        // A returned text is the error and an empty one means success. The operation's name is
        // checked here as well, so a misspelt one is reported when the reference is resolved and
        // not first at invoke.
        fieldio::readRef(f, item["target"],
                         [&v, i, op](Object* o, const std::string& typeName) -> std::string {
                             BoundEvent::Binding& bind = v.bindings[i];
                             // Set for component targets too, since write builds the path from the
                             // object and then appends the component's type name.
                             bind.object.reset(o);
                             if (typeName.empty()) {
                                 if (op != "SetActive")
                                     return "an object target only takes the operation SetActive";
                                 return {};
                             }
                             Component* c = componentByTypeName(*o, typeName);
                             if (!c) return "names an object without a " + typeName + " component";
                             if (!Ops::of(*c).find(op)) return typeName + " has no operation \"" + op + "\"";
                             bind.component.reset(c);
                             return {};
                         });
        if (ctx) ctx->fieldPath.pop_back();
    }
}

void write(nlohmann::json& j, const BoundEvent& v) {
    j = nlohmann::json::array();
    for (auto& b : v.bindings) {
        nlohmann::json item;
        std::string target = b.object ? refPathOf(b.object.get()) : std::string();
        if (b.component) target += ":" + b.component->typeName();
        item["target"] = target;
        item["op"] = b.op;
        // get_if gives null unless the variant holds that very type, so at most one of these lines
        // writes; with monostate the entry has no "arg" key, which read accepts.
        if (auto* x = std::get_if<int>(&b.arg)) item["arg"] = *x;
        if (auto* x = std::get_if<float>(&b.arg)) item["arg"] = *x;
        if (auto* x = std::get_if<bool>(&b.arg)) item["arg"] = *x;
        if (auto* x = std::get_if<std::string>(&b.arg)) item["arg"] = *x;
        j.push_back(item);
    }
}

} // namespace engine
