#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// A flat picture centred on its object in the object's XY plane (readable from a camera looking along
// the object's +Z), `size` world units times the object's scale. Blended things are drawn by
// sortingOrder, lower first, then from far to near.
class SpriteRenderer : public Component {
public:
    std::string sprite; // a TextureLibrary name; "" for a plain rectangle
    Color color = Color::white();
    glm::vec2 size{1.0f};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The texture rectangle (u0, v0, u1, v1) with the flips applied.
    glm::vec4 uvRect() const;

    static const std::vector<SpriteRenderer*>& allSprites();
};

} // namespace engine
