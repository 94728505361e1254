#pragma once
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

// A label, wrapped to its rectangle's width (between words). With bestFit, its size shrinks from
// fontSize, as far as minFontSize, until the wrapped text fits its rectangle.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;
    bool bestFit = false;
    int minFontSize = 10;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The live labels, in the order they came alive.
    static const std::vector<Text*>& live();
};

} // namespace engine
