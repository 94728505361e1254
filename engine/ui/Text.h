#pragma once
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A label, wrapped to its rectangle's width (between words). With bestFit, its size shrinks from
// fontSize, as far as minFontSize, until the wrapped text fits its rectangle.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;
    bool bestFit = false;
    int minFontSize = 10;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void fields(Fields& f) override;
};

} // namespace engine
