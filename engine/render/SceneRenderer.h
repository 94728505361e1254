#pragma once
#include <glm/glm.hpp>

namespace engine {

class Renderer;

// Draws the loaded scenes' 3D components through the main camera (Camera::main()): meshes and models,
// particles, trails, lines, 3D text and sprites, lit by the live lights (a default sun when there are
// none), at the device's graphics quality level (Device::qualityLevel()).
//
// The presentation layer calls draw() once a frame: it starts the frame (Renderer::beginFrame, cleared
// to the main camera's background colour, or black without a camera) and queues the world; the caller
// then draws the user interface and calls Renderer::endFrame. Named pictures come from the renderer's
// own library (Renderer::pictures), so they live and go with it.
class SceneRenderer {
public:
    static void draw(Renderer& renderer, glm::ivec2 pixelSize);
};

} // namespace engine
