#pragma once
#include "engine/ui/UiElement.h"

#include <string>
#include <vector>

namespace engine {

struct RunOptions;

// The window, drawing, input and sound of a run, installed by the presentation layer. A run
// without one is headless only.
class Presentation {
public:
    virtual ~Presentation() = default;
    // Opens the window (or, when headless, gets ready to draw offscreen); false with a reason.
    virtual bool open(const RunOptions& options, std::string& error) = 0;
    // Handles pending window events before a frame; false once the window was closed.
    virtual bool pump() = 0;
    // The engine's drawing step (step 6 of the frame): draws the frame and shows it. Headless runs
    // draw only the frames whose picture was asked for with keepNextFrame().
    virtual void draw() = 0;
    // The picture of the next frame drawn is kept for screenshot().
    virtual void keepNextFrame() = 0;
    // Saves the last kept picture; with none kept yet, draws the world as it stands first.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    virtual void close() = 0;
    // The interface elements of the last frame drawn (none before the first, or with nothing drawn).
    virtual const std::vector<UiElement>& drawnInterface() const {
        static const std::vector<UiElement> none;
        return none;
    }

    // The factory the presentation layer installs (null: none in this build).
    static Presentation* (*factory)();
};

} // namespace engine
