#pragma once
#include <glm/glm.hpp>

namespace engine {

// The last frame's picture (colour and depth) in a framebuffer of its own, so that the next frame can
// draw over it only what changed, then show it in the window's framebuffer.
class KeptFrame {
public:
    KeptFrame() = default;
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Makes the framebuffer for frames of this size (again for a new size); false when the driver
    // cannot, which is reported once. `fresh` is set when what it held is gone.
    bool prepare(glm::ivec2 size, bool& fresh);
    unsigned framebuffer() const { return framebuffer_; }
    // Copies the picture into the window's framebuffer, which is bound afterwards.
    void show() const;
    void release();

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    bool failed_ = false;
};

} // namespace engine
