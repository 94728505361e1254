#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Text);

void Text::fields(Fields& f) {
    Graphic::fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("bestFit", bestFit);
    f("minFontSize", minFontSize);
    f("alignment", alignment);
    f("bold", bold);
}

} // namespace engine
