#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;
class Window;

// Draws the loaded scenes offscreen through SceneRenderer, without the presentation layer: a hidden
// window of its own, a renderer and the finished picture (for tests and benchmarks).
class OffscreenRenderer {
public:
    // Throws std::runtime_error when no offscreen GL context can be made.
    explicit OffscreenRenderer(glm::ivec2 size = {160, 120});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws one frame of the scenes as they stand and waits until the GPU has finished it.
    void draw();
    // draw(), then reads the picture back (RGBA bytes, top row first).
    const std::vector<uint8_t>& render();
    // A pixel of the last picture, from the top-left corner.
    glm::ivec4 pixel(int x, int y) const;
    glm::ivec4 centre() const { return pixel(size_.x / 2, size_.y / 2); }
    bool save(const std::string& pngPath) const;

    glm::ivec2 size() const { return size_; }
    Renderer& renderer() { return *renderer_; }

private:
    glm::ivec2 size_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
