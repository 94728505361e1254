#pragma once
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiElement.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;
class Text;

// Draws the user interface on the renderer's overlay: every live canvas, lowest sorting order first,
// and in each the widgets of active objects depth-first in hierarchy order, so later siblings and
// children cover earlier ones, as touches find them. Images (sprite, colour, fill), texts (font size
// in canvas units, alignment, colour, bold), mesh graphics and the caret of a focused input field;
// colours come from Graphic::drawColor(), so buttons tint their target graphics.
// Call between Renderer::beginFrame and endFrame. Keeps the sprites it made (one renderer only).
// Each draw leaves a readout of what it drew, element by element in drawing order.
class UiRenderer {
public:
    // Seconds of one on and off period of the caret (real time).
    static constexpr double kCaretBlinkSeconds = 1.0;

    // pixelSize is the frame's size; rect transforms measure the screen in Input::screenSize() units.
    void draw(Renderer& renderer, glm::ivec2 pixelSize);
    // Whether the last draw showed a focused input field (the window then takes typed text).
    bool textEntryActive() const { return textEntry_; }
    // What the last draw drew: images, texts and mesh graphics (not the caret).
    const std::vector<UiElement>& drawn() const { return drawn_; }

private:
    struct Frame;
    void drawObject(Frame& f, Object& o, const std::string& path);
    void drawText(Frame& f, const Text& text, const Renderer::Rect& px, const std::string& path);

    SpriteLibrary sprites_;
    bool textEntry_ = false;
    std::vector<UiElement> drawn_;
};

} // namespace engine
