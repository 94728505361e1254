/*
 * Keeps one text label equal to a balance in the profile. Enabling subscribes the refresh method
 * to the matching change event, start fills the label the first time, and disabling unsubscribes.
 */
#include "QV_AllData/QV_CashVariations.h"

#include "QV_AllData/QV_HiddenData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

#include <string>

ENGINE_COMPONENT(QV_CashVariations);

void QV_CashVariations::fields(engine::Fields& f) {
    f("cash", cash);
    f("CashText", CashText);
    f("Diamond", Diamond);
    f("DiamondText", DiamondText);
}

void QV_CashVariations::ops(engine::Ops& o) {
    o("CashCheckVariation", &QV_CashVariations::CashCheckVariation);
}

void QV_CashVariations::onEnable() {
    if (cash)
        QV_HiddenData::allCashUpdate.add(this, &QV_CashVariations::CashCheckVariation);
    else if (Diamond)
        QV_HiddenData::allDaimondUpdate.add(this, &QV_CashVariations::CashCheckVariation);
}

// Leaves both events, so a flag changed while enabled cannot leave a subscription behind.
void QV_CashVariations::onDisable() {
    QV_HiddenData::allCashUpdate.remove(this, &QV_CashVariations::CashCheckVariation);
    QV_HiddenData::allDaimondUpdate.remove(this, &QV_CashVariations::CashCheckVariation);
}

void QV_CashVariations::start() {
    // onEnable only subscribes, so without this call the label would keep its scene text until the
    // balance next changes.
    CashCheckVariation();
}

void QV_CashVariations::CashCheckVariation() {
    const engine::Ref<engine::Text>& label = cash ? CashText : DiamondText;
    // With neither flag set there is nothing to show, and leaving here also avoids a warning about
    // a label nobody asked for.
    if (!cash && !Diamond) return;
    if (!label) {
        engine::Log::warning(std::string("QV_CashVariations on \"") + object().name +
                             "\": " + (cash ? "CashText" : "DiamondText") + " is not set");
        return;
    }
    label->text = std::to_string(cash ? instance->Coins() : instance->Gems());
}
