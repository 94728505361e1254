#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"

namespace engine {

ENGINE_COMPONENT(Image);

void Image::fields(Fields& f) {
    Graphic::fields(f);
    f("sprite", sprite);
    f("imageType", type); // "type" names the component in scene files
    f("fillMethod", fillMethod);
    f("fillAmount", fillAmount);
    f("preserveAspect", preserveAspect);
}

void Image::onEnable() {
    LiveSet<Image>::add(this);
}
void Image::onDisable() {
    LiveSet<Image>::remove(this);
}

const std::vector<Image*>& Image::live() {
    return LiveSet<Image>::items();
}

} // namespace engine
