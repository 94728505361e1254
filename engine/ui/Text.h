/*
 * Holds a label's text and style as plain fields, with touch catching off by default.
 */
#pragma once
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A label.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void fields(Fields& f) override;
};

} // namespace engine
