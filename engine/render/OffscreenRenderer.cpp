#include "engine/render/OffscreenRenderer.h"

#include "engine/platform/GL.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

#include <algorithm>

namespace engine {

OffscreenRenderer::OffscreenRenderer(glm::ivec2 size) : size_(size) {
    window_ = std::make_unique<Window>(Window::Options{"offscreen", size.x, size.y, true, false});
    renderer_ = std::make_unique<Renderer>();
}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer goes before the window, whose GL context it was made in.
    renderer_.reset();
    window_.reset();
}

void OffscreenRenderer::draw() {
    SceneRenderer::draw(*renderer_, size_);
    renderer_->endFrame();
    gl::Finish();
}

const std::vector<uint8_t>& OffscreenRenderer::render() {
    draw();
    // draw() alone leaves pixels_ as it was, so pixel() then still shows the previous picture.
    pixels_ = renderer_->readPixels();
    return pixels_;
}

glm::ivec4 OffscreenRenderer::pixel(int x, int y) const {
    x = std::clamp(x, 0, size_.x - 1);
    y = std::clamp(y, 0, size_.y - 1);
    // Four bytes a pixel, row by row: at width 160, pixel (2, 1) starts at (160 + 2) * 4 = 648.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x)) * 4;
    // Before the first render() there are no bytes, and the answer is zero.
    if (i + 3 >= pixels_.size()) return glm::ivec4(0);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

bool OffscreenRenderer::save(const std::string& pngPath) const {
    return renderer_->saveScreenshotPNG(pngPath);
}

} // namespace engine
