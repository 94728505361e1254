#include "engine/app/WindowPresentation.h"

#include "engine/app/Engine.h"
#include "engine/app/RunOptions.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {
// Every build that holds this file opens windows.
const bool registered = [] {
    // The new object belongs to the caller; Runner holds it in a unique_ptr.
    Presentation::factory = []() -> Presentation* { return new WindowPresentation(); };
    return true;
}();
} // namespace

WindowPresentation::WindowPresentation() = default;

WindowPresentation::~WindowPresentation() {
    close();
}

bool WindowPresentation::open(const RunOptions& options, std::string& error) {
    requestedSize_ = {options.width, options.height};
    headless_ = options.headless;
    // Opening headless does not fail, because nothing is made yet; trouble with the offscreen
    // window shows up at the first picture.
    return headless_ || makeWindow(false, error);
}

bool WindowPresentation::makeWindow(bool headless, std::string& error) {
    if (window_) return true;
    try {
        Window::Options o;
        o.width = requestedSize_.x;
        o.height = requestedSize_.y;
        o.headless = headless;
        window_ = std::make_unique<Window>(o);
        renderer_ = std::make_unique<Renderer>();
        // In a window most frames of a screen change little: only that is drawn again.
        renderer_->setKeepFrames(!headless);
        ui_ = std::make_unique<UiRenderer>();
    } catch (const std::runtime_error& e) {
        error = e.what();
        close();
        return false;
    }
    // SDL takes typed text from the start; only a focused input field wants it.
    SDL_StopTextInput();
    textInput_ = false;
    updateScreenSize();
    pacer_.configure(window_->refreshRate(), window_->vsync());
    presented_ = 0;
    return true;
}

void WindowPresentation::updateScreenSize() {
    // Mouse and touch positions come in window units, which the screen size is measured in.
    const glm::ivec2 size = window_->size();
    if (size != Input::screenSize()) Input::setScreenSize(size.x, size.y);
}

bool WindowPresentation::pump() {
    // A headless run is not ended from here, even once it has an offscreen window: that window's
    // events are not polled.
    if (!window_ || headless_) return true;
    window_->pollEvents([this](const SDL_Event& e) {
        windowEvent(e);
        Input::handleEvent(e);
    });
    updateScreenSize();
    return !window_->quitRequested();
}

void WindowPresentation::windowEvent(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) hidden_ = true;
    if (e.type == SDL_APP_WILLENTERFOREGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) hidden_ = false;
    if (e.type == SDL_WINDOWEVENT) switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED: // the window's picture may be lost: the next frame is drawn whole
            if (renderer_) renderer_->setKeepFrames(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        default:
            break;
        }
    if (Engine* engine = Engine::currentOrNull())
        engine->setApplicationPaused(hidden_ || minimised_ || unfocused_);
}

void WindowPresentation::render() {
    const glm::ivec2 pixels = window_->drawableSize();
    // Compared first, so that setQuality runs only when the level has changed.
    if (renderer_->quality() != Device::qualityLevel()) renderer_->setQuality(Device::qualityLevel());
    SceneRenderer::draw(*renderer_, pixels); // starts the frame
    ui_->draw(*renderer_, pixels);
    renderer_->endFrame();
    // Checked after the UI is drawn, and SDL is called just when the answer flips, not on each
    // frame.
    if (ui_->textEntryActive() != textInput_) {
        textInput_ = ui_->textEntryActive();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void WindowPresentation::keepPicture() {
    kept_ = renderer_->readPixels();
    // The size is stored with the pixels because the window may be resized before the picture is
    // written.
    keptSize_ = renderer_->frameSize();
    keepNext_ = false;
}

void WindowPresentation::draw() {
    if (headless_) { // only the frames whose picture is wanted
        if (!keepNext_) return;
        std::string error;
        if (!drawFrame(error)) {
            Log::error("Presentation: cannot draw offscreen: " + error);
            keepNext_ = false;
        }
        return;
    }
    if (!window_) return;
    render();
    if (keepNext_) keepPicture();
    if (renderer_->frameUnchanged() && !pacer_.probing()) { // the window shows it already
        const auto now = FramePacer::Clock::now();
        const auto until = pacer_.withoutSwap(now);
        if (until > now) std::this_thread::sleep_until(until);
        return;
    }
    window_->swap();
    // A window moved to another display takes up its rate.
    if (++presented_ % 60 == 0) pacer_.setRefreshRate(window_->refreshRate());
    const auto now = FramePacer::Clock::now();
    const auto until = pacer_.afterSwap(now);
    if (until > now) std::this_thread::sleep_until(until);
}

bool WindowPresentation::drawFrame(std::string& error) {
    // A headless run gets its window here, on the first frame it has to draw.
    if (!window_ && !makeWindow(true, error)) return false;
    render();
    if (keepNext_) keepPicture();
    return true;
}

bool WindowPresentation::screenshot(const std::string& file, std::string& error) {
    if (kept_.empty()) { // no frame kept yet: the world as it stands
        keepNext_ = true;
        if (!drawFrame(error)) return false;
    }
    return PngFile::write(file, kept_, keptSize_.x, keptSize_.y, error);
}

const std::vector<UiElement>& WindowPresentation::drawnInterface() const {
    return ui_ ? ui_->drawn() : Presentation::drawnInterface();
}

// May be called more than once, as by Runner's link and then the destructor: the second call finds
// the flag cleared and the pointers empty. The kept picture is not discarded.
void WindowPresentation::close() {
    if (textInput_) SDL_StopTextInput();
    textInput_ = false;
    // The sprites and the renderer's GL objects go before their context.
    ui_.reset();
    renderer_.reset();
    window_.reset();
}

} // namespace engine
