#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

// Text standing in the world in its object's XY plane, readable from a camera looking along the
// object's +Z. characterSize is the height of a line in world units (times the object's scale); the
// anchor is the point of the text block that sits on the object's origin.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 1.0f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    int sortingOrder = 0;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    static const std::vector<TextMesh*>& allTexts();
};

} // namespace engine
