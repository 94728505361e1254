#pragma once
#include "engine/app/FramePacer.h"
#include "engine/app/Presentation.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Window;
class Renderer;
class UiRenderer;

// The window of a run and its drawing: each frame the scene's 3D objects (SceneRenderer) and then the
// user interface (UiRenderer), at the graphics quality the game chose (Device::qualityLevel()).
// Window events go to Input; the window's size is the screen size (Input::setScreenSize), kept up to
// date on resizes; typed text is taken while an input field is focused. In a window, frames are paced
// by the display (FramePacer): by vsync where it works, else at the refresh rate of the display's mode.
//
// Headless runs draw nothing until a screenshot is asked for: the offscreen surface (SDL's offscreen
// video driver, no display needed) is made then.
//
// A screenshot draws the world as it stands, that is the picture of the last frame, and saves it at
// once; so a script's screenshot step shows the frame before that step's time, and --screenshot the
// last frame of the run.
class WindowPresentation : public Presentation {
public:
    WindowPresentation();
    ~WindowPresentation() override;

    bool open(const RunOptions& options, std::string& error) override;
    bool pump() override;
    void present() override;
    bool screenshot(const std::string& file, std::string& error) override;
    void close() override;

    // Draws the world as it stands (3D objects, then the user interface) without showing it, making
    // the offscreen surface of a headless run first; false with a reason when it cannot be made.
    bool drawFrame(std::string& error);

private:
    bool makeWindow(bool headless, std::string& error);
    void render();
    void updateScreenSize();

    glm::ivec2 requestedSize_{1280, 720};
    bool headless_ = false;
    bool textInput_ = false;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    FramePacer pacer_;
    long presented_ = 0;
};

} // namespace engine
