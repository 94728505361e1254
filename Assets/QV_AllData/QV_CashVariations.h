#pragma once
#include "QV_AllData/QV_HiddenData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A balance label of the menus: shows the coin balance (or, when `cash` is off, the gem balance)
// and follows its change event while enabled. With both flags set it shows coins only.
class QV_CashVariations : public engine::Behaviour {
public:
    bool cash = false;
    engine::Ref<engine::Text> CashText;
    bool Diamond = false;
    engine::Ref<engine::Text> DiamondText;
    QV_HiddenData* instance = &QV_HiddenData::instance; // the profile, taken when created

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Refreshes the label from the store.
    void CashCheckVariation();
};
