#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Graphic;
}

// The rivals' name tags: interface labels held just above each rival's head on the screen, so they read
// the same at any distance and screen shape. Each tag is a child of this layer (the tag of runners[i] is
// child i), which lies over the whole canvas beneath the rest of the interface. A tag keeps clear of
// every widget on the screen and of the tags of nearer rivals: one that would lie over any drops just
// below it, and hides where it would drop more than maxDrop below its place (a crowded top band); it
// hides too while its rival is switched off, off the screen or has no name.
class NameTags : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> runners;
    float headHeight = 1.1f; // world units above a runner's origin: the top of its head
    float gap = 4.0f;        // canvas units between the head and its tag
    float maxDrop = 80.0f;   // canvas units

    void fields(engine::Fields& f) override;
    void lateUpdate() override;

private:
    // A canvas that widgets are placed in, as the widgets see it.
    struct Screen {
        const engine::Object* object;
        engine::UiRect whole; // in canvas units
        float scale;          // canvas units to pixels
    };

    // Adds to `taken` the screen rectangles (pixels from the bottom-left corner) of what is drawn on the
    // screen outside this layer, besides what covers much of it (shades, backgrounds).
    void addWidgets();
    void addWidget(const engine::Graphic& graphic, float screenArea);

    // Kept from frame to frame so that a frame allocates nothing.
    std::vector<glm::vec3> heads_;
    std::vector<size_t> order_;
    std::vector<engine::UiRect> taken_;
    std::vector<Screen> screens_;
    std::vector<const engine::Object*> path_;
};
