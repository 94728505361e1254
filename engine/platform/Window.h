#pragma once
#include <SDL.h>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's window with its OpenGL ES 3.0 context. Headless runs (or runs with no display) use SDL's
// offscreen video driver, which renders through EGL into a hidden surface, so pictures can still be
// read back and saved. Creating a Window also loads the GL functions (engine/platform/GL.h).
class Window {
public:
    struct Options {
        std::string title = "parkour";
        int width = 1280;
        int height = 720;
        bool headless = false;
        bool vsync = true; // ignored when headless
    };

    // Throws std::runtime_error naming what failed (video driver, window, GL context, GL function).
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when drawing offscreen (asked for, or no display was found).
    bool headless() const { return headless_; }
    // Size in screen coordinates (mouse and touch positions use these).
    glm::ivec2 size() const;
    // Size of the drawing surface in pixels (pass this to Renderer::beginFrame).
    glm::ivec2 drawableSize() const;
    // Whether the driver took the request to swap in step with the display (it may still not wait).
    bool vsync() const { return vsync_; }
    // Refreshes a second of the display mode the window is on; 0 when the display does not say.
    double refreshRate() const;
    void setTitle(const std::string& title);
    void swap();

    // Handles every pending event: a close request sets quitRequested(); every event, that one
    // included, is then passed to onEvent (may be empty).
    void pollEvents(const std::function<void(const SDL_Event&)>& onEvent);
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    SDL_Window* handle() const { return window_; }

    // "1280x720" -> {1280, 720}; nothing for anything else (sizes 1..16384).
    static std::optional<glm::ivec2> parseSize(std::string_view text);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    bool vsync_ = false;
    bool quitRequested_ = false;
};

} // namespace engine
