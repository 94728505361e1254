#pragma once
#include "QV_AllData/playerStats.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace engine {
class Object;
}
class QV_PlayerCustomiz;
class QV_SelectPlayers;

// The customisation panel of the character screen: the shown character is painted and fitted with
// tyres, a spoiler and a decal. Any item can be previewed; item 0 of every kind is free and the others
// cost 100 coins each, once per character. The camera glides to a viewpoint per tab. The panel works on
// the character screen (QV_SelectPlayers::instance) and the shown model's holder
// (QV_PlayerCustomiz::instance); choices and purchases are stored at once, per character.
class QV_Customize : public engine::Behaviour {
public:
    static constexpr int kPrice = 100;

    engine::Ref<engine::Image> defaultColor; // the swatch of colour 0
    std::vector<engine::Color> allColors;    // the palette by colour id; 0 becomes the model's own
    std::vector<engine::Ref<engine::Object>> UI_ColorsObj;
    std::vector<playerStats> Players; // by roster index of the character screen
    std::vector<engine::Ref<engine::Object>> UI_of_Tyres;
    std::vector<engine::Ref<engine::Object>> UI_of_Spoilers;
    std::vector<engine::Ref<engine::Object>> Decals_UI;
    engine::Ref<engine::Object> Purchasing_successful;
    engine::Ref<engine::Object> No_Cash;
    engine::Ref<engine::Object> buy_button_of_colors;
    engine::Ref<engine::Object> buyTyresBtn;
    engine::Ref<engine::Object> buySpoilerBtn;
    engine::Ref<engine::Object> buyDecalsBtn;
    engine::Ref<engine::Object> colorBar;
    engine::Ref<engine::Object> tyreBar;
    engine::Ref<engine::Object> cameraColorPosition;
    engine::Ref<engine::Object> cameraTyrePosition;
    engine::Ref<engine::Object> cameraSpoilerPosition;
    engine::Ref<engine::Object> cameraDecalsPosition;
    bool colorPosition = false;
    bool tyrePosition = false;
    bool spoilerPosition = false;
    bool decalsPosition = false;
    int activeColorID = 0;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Tabs.
    void RGB_();
    void tyres();
    void Spoilers();
    void Decals();
    void engines();

    // Picking (preview, or choose when owned) and buying the previewed item.
    void updateColor(int colorID);
    void buyColor();
    void CheckTyres(int tyresID);
    void buyTyres();
    void Check_Spoiler_(int SpoilerID);
    void buySpoiler();
    void updateDecals(int DecalsID);
    void buyDecals();

    // Back: the stored look again, and back to the character screen.
    void ReverseButton();
    void buttonmusicPlay();

    // Label refreshes.
    void Yes_Puchase_clr();
    void Yes_Purchase_Tyr();
    void isSpoilerPurchased();
    void isDecalPurchased();
    void Exe_Start();

    // One glide step of the camera toward a viewpoint.
    void updateCameraPosition(const engine::Ref<engine::Object>& viewpoint);

    enum class Kind { Color, Tyre, Spoiler, Decal };

private:
    struct KindInfo {
        std::vector<engine::Ref<engine::Object>>* buttons;
        engine::Ref<engine::Object>* buyButton;
        std::string (*chosenKey)(int playerID);
    };
    KindInfo info(Kind kind);
    void tab(Kind kind);
    void pick(Kind kind, int item);
    void buy(Kind kind);
    void refreshLabels(Kind kind);
    // The current character's materials, painted in a colour.
    void paintCurrent(const engine::Color& c);
    static bool bought(Kind kind, int playerID, int item);
};
