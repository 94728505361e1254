/*
 * Labels a wheel segment with its configured prize and reports the segment to the wheel when
 * something enters its trigger. The sibling index links both steps, so the order of the segments
 * in the hierarchy must match the order of the configured prizes.
 */
#include "_FortuneWheel/Scripts/WheelPart.h"

#include "_FortuneWheel/Scripts/FortuneWheel.h"
#include "_FortuneWheel/Scripts/FortuneWheelConfig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <string>

namespace Talmereth {

ENGINE_COMPONENT(WheelPart);

void WheelPart::fields(engine::Fields& f) {
    f("valueText", valueText);
}

void WheelPart::start() {
    myIndex = object().siblingIndex();
    const FortuneWheelConfig* config = FortuneWheelConfig::instance();
    // A segment beyond the end of the prize list keeps the text it had.
    if (valueText && config && myIndex < static_cast<int>(config->prizes.size()))
        valueText->text = std::to_string(config->prizes[myIndex]);
}

void WheelPart::onTriggerEnter2D(engine::Collider2D&) {
    if (FortuneWheel* wheel = FortuneWheel::instance()) wheel->setSelectedReward(object().siblingIndex());
}

} // namespace Talmereth
