#include "engine/render/KeptFrame.h"

#include "engine/core/Log.h"
#include "engine/platform/GL.h"

namespace engine {

KeptFrame::~KeptFrame() {
    release();
}

void KeptFrame::release() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl::DeleteRenderbuffers(1, &colour_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool KeptFrame::prepare(glm::ivec2 size, bool& fresh) {
    fresh = false;
    if (framebuffer_ && size == size_) return true;
    if (failed_) return false;
    release();
    fresh = true;
    size_ = size;
    gl::GenRenderbuffers(1, &colour_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::warning("Renderer: no framebuffer to keep frames in; every frame is drawn whole");
        release();
        failed_ = true;
        return false;
    }
    return true;
}

void KeptFrame::show() const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
