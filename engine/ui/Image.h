#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture: a named procedural sprite (empty: a plain rectangle) in its colour; a filled image
// shows only `fillAmount` of itself (progress bars, timers).
class Image final : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The live pictures, in the order they came alive.
    static const std::vector<Image*>& live();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, "Simple", "Sliced", "Filled");
ENGINE_ENUM_NAMES(engine::FillMethod, "Horizontal", "Vertical", "Radial360");
