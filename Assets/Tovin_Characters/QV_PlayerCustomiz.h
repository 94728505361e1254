#pragma once
#include "Tovin_Characters/TyresModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/SharedMaterial.h"

#include <vector>

namespace engine {
class Object;
}

// The customisation holder on a character model: the model's tyre, spoiler and decal variants (child
// objects hanging on the rig's bones, by item id) and its paint (the rig's shirt material). Whenever the
// model is enabled, in any scene, it shows the stored choices of its character (`playerID`); the
// customisation panel previews variants through it and records purchases. The holder enabled last is
// `instance`, the one the panel works on.
class QV_PlayerCustomiz : public engine::Behaviour {
public:
    static inline engine::Ref<QV_PlayerCustomiz> instance;

    int playerID = 0;
    engine::Color defaultColor = engine::Color::white(); // colour 0
    std::vector<TyresModel> tyres;                       // wheel slots
    std::vector<engine::Ref<engine::Object>> spoilers;
    std::vector<engine::Ref<engine::Object>> decals;
    int activeTyresID = 0;
    int activeSpoilerID = 0;
    int activeDecalsID = 0;
    // The materials the chosen colour paints and the palette by colour id (entry 0 stands for
    // defaultColor): when set, the stored colour is shown too, not only on the customisation panel.
    std::vector<engine::MaterialRef> paint;
    std::vector<engine::Color> colors;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    // A preview does not outlive the shown model: the shared paint takes the stored colour back.
    void onDisable() override;

    // Show the stored choice: tyre 0 when none is stored; no spoiler or decal when none is stored.
    void checkTyres();
    void checkSpoilers();
    void checkDecals();
    void checkColor();
    // Show the previewed variant.
    void updateTyres();
    void updateSpoilers();
    void updateDecals();
    // Show the previewed variant, store it as chosen and as bought.
    void buyTyres();
    void buySpoilers();
    void buyDecals();

    // The colour of a colour id: defaultColor for 0 and for ids outside the palette.
    engine::Color colorOf(int colorID) const;

private:
    void showTyre(int id);
    static void showOnly(const std::vector<engine::Ref<engine::Object>>& variants, int id, const char* kind);
};
