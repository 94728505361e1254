#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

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

} // namespace engine
