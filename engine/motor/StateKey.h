#pragma once
#include "engine/motor/MotorKey.h"

namespace engine {

// The key of a controller state ("Fall", "Zipline"): what states, zones and gates name a state by.
class StateKey : public MotorKey {
public:
    StateKey() = default;
    explicit StateKey(std::string_view name) : MotorKey(Kind::State, name) {}
    friend bool operator==(const StateKey& a, const StateKey& b) { return a.same(b); }

    friend void read(Fields& f, const nlohmann::json& j, StateKey& v) { v = StateKey(readName(f, j)); }
    friend void write(nlohmann::json& j, const StateKey& v) { writeName(j, v); }
};

} // namespace engine
