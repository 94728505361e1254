#pragma once
#include "engine/motor/MotorKey.h"

namespace engine {

// The key of a controller mode ("Action"): what zones, gates and inputs name a mode by.
class ModeKey : public MotorKey {
public:
    ModeKey() = default;
    explicit ModeKey(std::string_view name) : MotorKey(Kind::Mode, name) {}
    friend bool operator==(const ModeKey& a, const ModeKey& b) { return a.same(b); }

    friend void read(Fields& f, const nlohmann::json& j, ModeKey& v) { v = ModeKey(readName(f, j)); }
    friend void write(nlohmann::json& j, const ModeKey& v) { writeName(j, v); }
};

} // namespace engine
