#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DrivenValue.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Text);

namespace {
// Tweens grow and shrink texts by this, in whole points.
const bool drivenValuesAdded = [] {
    DrivenValue::add({"FontSize", DrivenValue::isA<Text>,
                      [](const Component& c) {
                          return glm::vec4(static_cast<float>(static_cast<const Text&>(c).fontSize), 0, 0, 0);
                      },
                      [](Component& c, const glm::vec4& v) {
                          static_cast<Text&>(c).fontSize = std::max(1, static_cast<int>(std::lround(v.x)));
                      }});
    return true;
}();
} // namespace

void Text::fields(Fields& f) {
    Graphic::fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("bestFit", bestFit);
    f("minFontSize", minFontSize);
    f("alignment", alignment);
    f("bold", bold);
}

void Text::onEnable() {
    LiveSet<Text>::add(this);
}
void Text::onDisable() {
    LiveSet<Text>::remove(this);
}

const std::vector<Text*>& Text::live() {
    return LiveSet<Text>::items();
}

} // namespace engine
