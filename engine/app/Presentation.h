#pragma once
#include <string>

namespace engine {

struct RunOptions;

// The window, drawing, input and sound of a run, installed by the presentation layer. A run
// without one is headless only.
class Presentation {
public:
    virtual ~Presentation() = default;
    // Opens the window (or the offscreen surface when headless); false with a reason.
    virtual bool open(const RunOptions& options, std::string& error) = 0;
    // Handles pending window events before a frame; false once the window was closed.
    virtual bool pump() = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    virtual void close() = 0;

    // The factory the presentation layer installs (null: none in this build).
    static Presentation* (*factory)();
};

} // namespace engine
