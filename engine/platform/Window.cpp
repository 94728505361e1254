#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/GL.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

// A variable that is set but empty counts as no display, hence the test of the first character as
// well as the pointer.
bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Appends SDL's last error, so it suits failed SDL calls; the check for missing GL functions
// throws its own message instead.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("Window: " + what + ": " + SDL_GetError());
}

// Keeps every shared library loaded so far (the GL driver among them) for the life of the process.
// SDL unloads the driver with the last GL window; Mesa does not expect to be unloaded and loaded again
// in one process, and reloading it costs a full driver start-up each time a window is reopened.
void keepGraphicsDriverLoaded() {
#ifdef __linux__
    static bool done = false;
    if (done) return;
    done = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD opens only what is already in memory and raises its reference count. The
            // handle is dropped on purpose: with no matching dlclose the count cannot reach zero.
            // The main program is listed with an empty name and is skipped.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
#endif
}

// Mesa's software renderer (llvmpipe) starts a drawing thread for each processor core. A frame of this
// game keeps only a few of them busy: on a machine of many cores the others cost more processor time in
// waking and waiting than they save (a play scene's frame takes about 40 ms of processor time over 15
// threads, 30 over 4, with the same 60 frames a second). Four, unless the user set the number; other
// drivers do not read it.
void limitSoftwareRendererThreads() {
    constexpr unsigned kThreads = 4;
    if (std::thread::hardware_concurrency() > kThreads)
        setenv("LP_NUM_THREADS", std::to_string(kThreads).c_str(), 0);
}

} // namespace

Window::Window(const Options& options) {
    limitSoftwareRendererThreads();
    headless_ = options.headless || !displayAvailable();
    if (headless_) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (!options.headless) Log::info("Window: no display found; drawing offscreen");
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start the video driver");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot create a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
             " window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot create an OpenGL ES 3.0 context");
    }
    keepGraphicsDriverLoaded();
    vsync_ = options.vsync && !headless_ && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);

    std::string missing = gl::load();
    if (!missing.empty()) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Window: the OpenGL ES driver lacks " + missing);
    }
    Log::info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + " driver, " +
              reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s;
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

double Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A failed query and an unspecified rate (SDL reports 0) both give 0.0, so callers must check
    // before dividing by it.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 0.0;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // SDL sends SDL_QUIT when the last window closes; with several windows open, only the
        // close event arrives. The flag is never cleared again.
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            quitRequested_ = true;
        if (onEvent) onEvent(event);
    }
}

std::optional<glm::ivec2> Window::parseSize(std::string_view text) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Each part must be used up entirely: "1280x720" splits into "1280" and "720", while
        // "1280x720x2" fails because the second number stops at its 'x'. Empty parts, leading
        // spaces and numbers too big for an int fail too.
        if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 16384) return std::nullopt;
        return v;
    };
    auto w = number(text.substr(0, x));
    auto h = number(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return glm::ivec2(*w, *h);
}

} // namespace engine
