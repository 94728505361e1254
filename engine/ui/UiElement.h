#pragma once
#include "engine/render/Renderer.h"

#include <optional>
#include <string>

namespace engine {

// One interface element as the last frame drew it: the readout that lets layout be checked.
struct UiElement {
    std::string path;                // of its object, from the scene root
    Renderer::Rect rect;             // frame pixels from the top-left corner; a text's drawn glyphs
    std::optional<std::string> text; // texts only
    bool ad = false;                 // an ad's banner or full-screen cover (the ads stand-in's canvases)
    bool opaque = false;             // a picture in full colour that hides what lies beneath its rect
    bool cut = false;                // a text partly past the frame's edges
};

} // namespace engine
