#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point };

// A light on its object. A directional light shines along the object's +Z (the first live one is the
// sun); a point light shines from the object's position out to `range`.
class Light : public Component {
public:
    LightType type = LightType::Directional; // "lightType" in scene files
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f; // point lights
    bool shadows = true; // directional lights, at quality levels that draw shadows

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Live lights in the order they came alive.
    static const std::vector<Light*>& allLights();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, "Directional", "Point");
