#pragma once
#include "engine/motor/MotorKey.h"

namespace engine {

class Object;

// A tag asset that characters carry (CharacterMotor::Tags) and that obstacles test for.
class MotorTag : public MotorKey {
public:
    MotorTag() = default;
    explicit MotorTag(std::string_view name) : MotorKey(Kind::Tag, name) {}
    friend bool operator==(const MotorTag& a, const MotorTag& b) { return a.same(b); }

    // Whether the object carries this tag (its character motor lists it); the empty tag is carried by none.
    bool carriedBy(const Object& object) const;

    friend void read(Fields& f, const nlohmann::json& j, MotorTag& v) { v = MotorTag(readName(f, j)); }
    friend void write(nlohmann::json& j, const MotorTag& v) { writeName(j, v); }
};

} // namespace engine
