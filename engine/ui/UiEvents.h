#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

class Graphic;
class PointerTarget;

// Delivers touches to widgets: a touch goes to the topmost graphic under it that catches touches
// (higher canvases first, later siblings above earlier ones) and from there to the nearest pointer
// target at or above that graphic.
class UiEvents {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        PointerTarget* target = nullptr;
    };
    // Screen pixels, origin at the bottom left.
    static Hit hitTest(glm::vec2 screen);

    // Script steps: press a button as a touch at its centre would; set an input field's text.
    // Empty on success, else why it cannot be done.
    static std::string pressAsTouch(const std::string& path);
    static std::string typeInto(const std::string& path, const std::string& text);

    void beginFrame();
    void sceneUnloading();

private:
    std::map<int, Ref<PointerTarget>> tracked_; // the target each finger pressed, until it lifts
};

} // namespace engine
