#include "engine/core/DrivenValue.h"

#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
// Filled by the modules' start-up registrations, read only afterwards.
std::vector<DrivenValue>& registered() {
    static std::vector<DrivenValue> values;
    return values;
}
} // namespace

void DrivenValue::add(const DrivenValue& value) {
    registered().push_back(value);
}

const DrivenValue* DrivenValue::of(const Component& c, std::string_view name) {
    for (const DrivenValue& v : registered())
        if (v.name == name && v.holds(c)) return &v;
    return nullptr;
}

const DrivenValue* DrivenValue::on(const Object& object, std::string_view name, Component*& holder) {
    holder = nullptr;
    for (Component* c : object.getComponents<Component>())
        if (const DrivenValue* v = of(*c, name)) {
            holder = c;
            return v;
        }
    return nullptr;
}

} // namespace engine
