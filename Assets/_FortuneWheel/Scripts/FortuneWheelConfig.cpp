/*
 * Supplies the wheel's settings from the scene and formats the numbers it shows.
 */
#include "_FortuneWheel/Scripts/FortuneWheelConfig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <cstdlib>

namespace Talmereth {

ENGINE_COMPONENT(FortuneWheelConfig);

void FortuneWheelConfig::fields(engine::Fields& f) {
    f("prizes", prizes);
    f("Images_prize", Images_prize);
    f("tingSound", tingSound);
    f("speedMultiplier", speedMultiplier);
    f("duration", duration);
    f("illuminatiDots", illuminatiDots);
    f("animationCurve", animationCurve);
}

FortuneWheelConfig* FortuneWheelConfig::instance() {
    if (!instance_) instance_ = engine::Object::findObjectOfType<FortuneWheelConfig>(true);
    return instance_.get();
}

std::string FortuneWheelConfig::GetValueFormated(int value) {
    // Widened first, because the absolute value of the lowest int does not fit in an int.
    const long long v = value;
    std::string digits = std::to_string(std::llabs(v));
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. Three digits start at 0 and get no comma.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), 1, ',');
    return v < 0 ? std::string("-").append(digits) : digits;
}

} // namespace Talmereth
