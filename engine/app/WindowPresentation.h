#pragma once
#include "engine/app/FramePacer.h"
#include "engine/app/Presentation.h"

#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

union SDL_Event;

namespace engine {

class Window;
class Renderer;
class UiRenderer;

// The window of a run and its drawing: at the engine's drawing step, the scene's 3D objects
// (SceneRenderer) and then the user interface (UiRenderer), at the graphics quality the game chose
// (Device::qualityLevel()). Window events go to Input; the window's size is the screen size
// (Input::setScreenSize), kept up to date on resizes; typed text is taken while an input field is
// focused; the window hidden, minimised or out of focus pauses the application (Engine) and back
// resumes it. In a window, frames are paced by the display (FramePacer): by vsync where it works, else
// at the refresh rate of the display's mode.
//
// Headless runs draw only the frames whose picture is kept (keepNextFrame): the offscreen surface
// (SDL's offscreen video driver, no display needed) is made for the first. A screenshot saves the
// kept picture, so a script's screenshot step shows the frame before that step's time, and
// --screenshot the last frame of the run.
class WindowPresentation : public Presentation {
public:
    WindowPresentation();
    ~WindowPresentation() override;

    bool open(const RunOptions& options, std::string& error) override;
    bool pump() override;
    void draw() override;
    void keepNextFrame() override { keepNext_ = true; }
    bool screenshot(const std::string& file, std::string& error) override;
    void close() override;
    const std::vector<UiElement>& drawnInterface() const override;

    // Draws the world as it stands (3D objects, then the user interface) without showing it (keeping its
    // picture if keepNextFrame() asked), making the offscreen surface of a headless run first; false with
    // a reason when it cannot be made.
    bool drawFrame(std::string& error);

private:
    bool makeWindow(bool headless, std::string& error);
    void render();
    void keepPicture();
    void updateScreenSize();
    void windowEvent(const SDL_Event& event);

    glm::ivec2 requestedSize_{1280, 720};
    bool headless_ = false;
    bool textInput_ = false;
    bool keepNext_ = false;
    bool hidden_ = false, minimised_ = false, unfocused_ = false;
    std::vector<uint8_t> kept_; // RGBA, top row first
    glm::ivec2 keptSize_{0};
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    FramePacer pacer_;
    long presented_ = 0;
};

} // namespace engine
