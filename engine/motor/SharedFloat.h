#pragma once
#include "engine/core/Component.h"

namespace engine {

// A float value that several components share by reference (a fall state's air movement, a character's
// air control and gravity power): whoever holds the reference reads the value set last.
//
// Scene field: "Value".
class SharedFloat : public Component {
public:
    float Value = 0.0f;

    float get() const { return Value; }
    void set(float value) { Value = value; }
    void fields(Fields& f) override;
};

} // namespace engine
