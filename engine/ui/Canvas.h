#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// The root of a screen of widgets. It covers the screen and scales its contents from a reference
// resolution: the scale blends the width and height ratios (in log space) by matchWidthOrHeight
// (0 follows the width, 1 the height). Higher sorting orders are drawn above and hit first.
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // Set by the ads stand-in on the canvases of its banners and full-screen covers (not a scene field),
    // so that the interface's readout can tell ads from the game's own widgets.
    bool showsAds = false;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    float scaleFactor() const;
    glm::vec2 size() const; // in canvas units

    static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    // Live canvases, lowest sorting order first (ties in the order they were enabled).
    static std::vector<Canvas*> active();
    // The same in the order they were enabled.
    static const std::vector<Canvas*>& live();
};

} // namespace engine
