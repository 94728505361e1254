#include "RosterFixture.h"

#include "QV_AllData/QV_Customize.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/QV_PlayerCustomiz.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <functional>

using namespace engine;

namespace {
const std::string kPanel = "Canvas/Customize/";
// Where a rigged model's variants hang: tyres (shoes) on the feet, spoilers and decals on the chest.
const std::string kLeftShoes = "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot/Shoes";
const std::string kRightShoes = "Hips/RightUpperLeg/RightLowerLeg/RightFoot/Shoes";
const std::string kSpoilers = "Hips/Spine/Chest/Spoilers";
const std::string kDecals = "Hips/Spine/Chest/Decals";

// The variants a model shows, by kind: the one switched on, or -1 for none.
int shownVariant(Object& model, const std::string& group) {
    Object* g = model.findChild(group);
    int shown = -1;
    for (size_t i = 0; g && i < g->childCount(); ++i)
        if (g->child(i)->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}
// The colour the model's shirt shows.
Color paint(Object& model) {
    const Model& m = *model.getComponent<MeshRenderer>()->model();
    const glm::vec4 c = m.parts.at(static_cast<size_t>(m.find("Torso"))).colour;
    return Color(c.r, c.g, c.b, c.a);
}
} // namespace

class CustomisationTest : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        returningPlayer();
    }
    void openPanel() {
        load("QV_SelectPlayers");
        frames(2);
        press("Canvas/Selection/Customise");
        ASSERT_TRUE(on("Canvas/Customize"));
        ASSERT_FALSE(on("Canvas/Selection"));
    }
    static QV_Customize& panel() { return *at("Canvas/Customize")->getComponent<QV_Customize>(); }
    static Object& model(int i) { return *at("Showcase/Characters/Runner" + std::to_string(i)); }
    static Color palette(int i) { return panel().allColors[i]; }

    struct Kind {
        const char* name;
        const char* tab;
        const char* bar;
        const char* buy;
        int item;
        std::string (*chosen)(int);
        std::string (*bought)(int, int);
        // What the model shows of this kind: a variant index (-1 none) or, for colours, a palette index.
        std::function<int(Object&)> shown;
    };
    static std::vector<Kind> kinds() {
        const auto colourIndex = [](Object& m) {
            for (int i = 0; i < static_cast<int>(panel().allColors.size()); ++i)
                if (paint(m) == palette(i)) return i;
            return -1;
        };
        const auto tyre = [](Object& m) {
            const int left = shownVariant(m, kLeftShoes), right = shownVariant(m, kRightShoes);
            return left == right ? left : -2;
        };
        return {
            {"colour", "TabColour", "ColorBar", "BuyColour", 2, &StoredKeys::PlayerColor,
             &StoredKeys::colorPurchased, colourIndex},
            {"tyre", "TabTyres", "TyreBar", "BuyTyre", 2, &StoredKeys::PlayerTyres,
             &StoredKeys::tyrePurchased, tyre},
            {"spoiler", "TabSpoiler", "SpoilerBar", "BuySpoiler", 1, &StoredKeys::PlayerSpoilers,
             &StoredKeys::spoilerPurchased, [](Object& m) { return shownVariant(m, kSpoilers); }},
            {"decal", "TabDecal", "DecalBar", "BuyDecal", 3, &StoredKeys::PlayerDecals,
             &StoredKeys::decalsPurchased, [](Object& m) { return shownVariant(m, kDecals); }},
        };
    }
};

// Picking an item previews it and offers it for 100 coins; buying stores it as bought and chosen for
// that character only, once: picked again it is chosen at no cost, and it never costs twice.
TEST_F(CustomisationTest, EachItemIsBoughtOncePerCharacterFor100Coins) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        Settings::deleteAll();
        returningPlayer();
        QV_HiddenData::instance.setCoins(250);
        openPanel();
        press(kPanel + "Tabs/" + k.tab);
        ASSERT_TRUE(on(kPanel + k.bar));
        const std::string item = kPanel + k.bar + "/Item" + std::to_string(k.item);
        press(item);
        EXPECT_EQ(k.shown(model(0)), k.item) << "previewed";
        EXPECT_TRUE(on(kPanel + k.buy));
        EXPECT_FALSE(Settings::hasKey(k.chosen(0)));
        EXPECT_EQ(textOf(item + "/Price"), "Price:100");
        EXPECT_TRUE(on(item + "/Price/Coin")) << "a price in coins shows its coin";

        press(kPanel + k.buy);
        EXPECT_EQ(QV_HiddenData::instance.Coins(), 150);
        EXPECT_EQ(Settings::getInt(k.chosen(0), -1), k.item);
        EXPECT_EQ(Settings::getInt(k.bought(0, k.item)), 2);
        EXPECT_FALSE(on(kPanel + k.buy));
        EXPECT_TRUE(on(kPanel + "Done"));
        EXPECT_EQ(textOf(item + "/Price"), "Purchased");
        EXPECT_FALSE(on(item + "/Price/Coin"));
        press(kPanel + "Done/Box/Ok");

        // Item 0 is free: picking it chooses it; picking the bought item again chooses it back.
        press(kPanel + k.bar + "/Item0");
        EXPECT_EQ(Settings::getInt(k.chosen(0), -1), 0);
        EXPECT_FALSE(on(kPanel + k.buy));
        press(item);
        EXPECT_EQ(Settings::getInt(k.chosen(0), -1), k.item);
        EXPECT_FALSE(on(kPanel + k.buy));
        panel().buyColor();
        panel().buyTyres();
        panel().buySpoiler();
        panel().buyDecals();
        EXPECT_EQ(QV_HiddenData::instance.Coins(), 150) << "a bought item is not paid for again";

        // Back: the stored look stays; another character has none of it.
        press(kPanel + "Back");
        EXPECT_TRUE(on("Canvas/Selection"));
        EXPECT_EQ(k.shown(model(0)), k.item);
        press("Canvas/Selection/Next");
        EXPECT_NE(k.shown(model(1)), k.item);
        EXPECT_FALSE(Settings::hasKey(k.chosen(1)));
        EXPECT_EQ(Settings::getInt(k.bought(1, k.item)), 0);
    }
}

// A preview not bought is undone by back; 99 coins buy nothing and show the no-cash panel.
TEST_F(CustomisationTest, BackUndoesPreviewsAndShortCoinsBuyNothing) {
    QV_HiddenData::instance.setCoins(99);
    openPanel();
    const Color own = paint(model(0));
    press(kPanel + "ColorBar/Item3");
    EXPECT_EQ(paint(model(0)), palette(3));
    press(kPanel + "BuyColour");
    EXPECT_TRUE(on(kPanel + "NoCash"));
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 99);
    EXPECT_FALSE(Settings::hasKey(StoredKeys::PlayerColor(0)));
    EXPECT_EQ(Settings::getInt(StoredKeys::colorPurchased(0, 3)), 0);
    press(kPanel + "NoCash/Box/Ok");

    press(kPanel + "Tabs/TabTyres");
    press(kPanel + "TyreBar/Item3");
    press(kPanel + "Tabs/TabSpoiler");
    press(kPanel + "SpoilerBar/Item2");
    EXPECT_EQ(shownVariant(model(0), kLeftShoes), 3);
    EXPECT_EQ(shownVariant(model(0), kSpoilers), 2);
    press(kPanel + "Back");
    EXPECT_EQ(paint(model(0)), own);
    EXPECT_EQ(shownVariant(model(0), kLeftShoes), 0) << "no tyre stored: tyre 0";
    EXPECT_EQ(shownVariant(model(0), kSpoilers), -1) << "no spoiler stored: none";
    EXPECT_EQ(shownVariant(model(0), kDecals), -1);
    // Reopened, the bars are as at the first opening.
    press("Canvas/Selection/Customise");
    EXPECT_TRUE(on(kPanel + "ColorBar"));
    EXPECT_FALSE(on(kPanel + "TyreBar"));
    EXPECT_FALSE(on(kPanel + "SpoilerBar"));

    // Spoiler 0 picked (free) is stored and shown from then on.
    press(kPanel + "Tabs/TabSpoiler");
    press(kPanel + "SpoilerBar/Item0");
    EXPECT_EQ(Settings::getInt(StoredKeys::PlayerSpoilers(0), -1), 0);
    press(kPanel + "Back");
    EXPECT_EQ(shownVariant(model(0), kSpoilers), 0);

    // Items the panel does not offer are refused.
    panel().updateColor(99);
    panel().CheckTyres(-1);
    panel().Check_Spoiler_(4);
    panel().updateDecals(1000);
    EXPECT_TRUE(Log::contains("there is no item 99"));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::PlayerColor(0)));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::PlayerTyres(0)));
    EXPECT_EQ(Settings::getInt(StoredKeys::PlayerSpoilers(0), -1), 0);
    EXPECT_FALSE(Settings::hasKey(StoredKeys::PlayerDecals(0)));
}

// Every model that carries the holder shows its character's stored choices when it is enabled, in any
// scene: here the character roster placed in the main menu.
TEST_F(CustomisationTest, StoredChoicesShowOnTheModelInAnotherScene) {
    Settings::setInt(StoredKeys::PlayerTyres(3), 1);
    Settings::setInt(StoredKeys::PlayerSpoilers(3), 2);
    Settings::setInt(StoredKeys::PlayerDecals(3), 1);
    Settings::setInt(StoredKeys::PlayerColor(3), 4);
    Settings::setInt(StoredKeys::PlayerTyres(5), 9); // damaged: no such tyre
    loadMenu();
    const auto roster = Template::load("Templates/Characters.json");
    ASSERT_TRUE(roster);
    Object* placed = roster->instantiate();
    frames(1);
    Object& three = *placed->findChild("Runner3");
    Object& five = *placed->findChild("Runner5");
    three.setActive(true);
    five.setActive(true);
    frames(1);
    EXPECT_EQ(QV_PlayerCustomiz::instance.get(), five.getComponent<QV_PlayerCustomiz>());
    EXPECT_EQ(shownVariant(three, kLeftShoes), 1);
    EXPECT_EQ(shownVariant(three, kRightShoes), 1);
    EXPECT_EQ(shownVariant(three, kSpoilers), 2);
    EXPECT_EQ(shownVariant(three, kDecals), 1);
    const QV_PlayerCustomiz& holder = *three.getComponent<QV_PlayerCustomiz>();
    EXPECT_EQ(paint(three), holder.colors.at(4));
    EXPECT_EQ(shownVariant(five, kLeftShoes), -1);
    EXPECT_TRUE(Log::contains("there is no tyre 9"));
    EXPECT_EQ(shownVariant(five, kSpoilers), -1);
    EXPECT_EQ(paint(five), five.getComponent<QV_PlayerCustomiz>()->defaultColor);
    // The variants hang on the bones: the shoes stand on the ground under the feet, the spoiler on the
    // back, whatever pose the animator gives.
    const Transform& foot = three.findChild("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot")->transform();
    const Transform& shoe = three.findChild(kLeftShoes)->child(1)->child(0)->transform();
    EXPECT_LT(glm::distance(shoe.position(), foot.position()), 0.1f);
    EXPECT_LT(shoe.position().y, 0.1f);
    const Transform& chest = three.findChild("Hips/Spine/Chest")->transform();
    const Transform& tank = three.findChild(kSpoilers)->child(2)->child(0)->transform();
    EXPECT_LT(glm::dot(tank.position() - chest.position(), chest.forward()), -0.1f) << "behind the chest";
}

// The play scenes' models of a roster character carry its holder with the same variants: what the player
// bought shows on the character they play, in the open world, the runner levels and the race.
TEST_F(CustomisationTest, StoredChoicesShowOnThePlayScenesCharacter) {
    Settings::setInt(StoredKeys::PlayerTyres(2), 2);
    Settings::setInt(StoredKeys::PlayerSpoilers(2), 1);
    Settings::setInt(StoredKeys::PlayerDecals(2), 3);
    Settings::setInt(StoredKeys::PlayerColor(2), 4);
    Settings::setInt(StoredKeys::selectedPlayer, 2);
    Settings::setInt(StoredKeys::ChoosenCharacter, 2);
    struct Case {
        const char* scene;
        int mode;
        const char* model;
    };
    const Case cases[] = {
        {"Tovin_Parkour", 2, "Players/BioHazzard"},
        {"Zerido Vororid Scene", 3, "Players/BioHazzard"},
        {"QV_PlayGame", 1, "Runners/Runner/BioHazzard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Settings::setInt(StoredKeys::Mode, c.mode);
        open(c.scene);
        Object* model = at(c.model);
        ASSERT_TRUE(model && model->activeInHierarchy());
        const auto* holder = model->getComponent<QV_PlayerCustomiz>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->playerID, 2);
        EXPECT_EQ(shownVariant(*model, kLeftShoes), 2);
        EXPECT_EQ(shownVariant(*model, kRightShoes), 2);
        EXPECT_EQ(shownVariant(*model, kSpoilers), 1);
        EXPECT_EQ(shownVariant(*model, kDecals), 3);
        EXPECT_EQ(paint(*model), holder->colors.at(4));
        // Hung on the model's own bones: the shoes under its feet.
        const Transform& foot = model->findChild("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot")->transform();
        const Transform& shoe = model->findChild(kLeftShoes)->child(2)->child(0)->transform();
        EXPECT_LT(glm::distance(shoe.position(), foot.position()), 0.1f * model->transform().lossyScale().y);
    }
}

// The panel's palette is the models' own: a colour bought on the panel is the colour the models show.
TEST_F(CustomisationTest, PanelAndModelsShareThePalette) {
    openPanel();
    for (int i = 0; i < 9; ++i) {
        const QV_PlayerCustomiz& h = *model(i).getComponent<QV_PlayerCustomiz>();
        ASSERT_EQ(h.colors.size(), panel().allColors.size()) << i;
        for (size_t c = 1; c < h.colors.size(); ++c)
            EXPECT_EQ(h.colors[c], panel().allColors[c]) << i << " colour " << c;
        EXPECT_EQ(h.playerID, i);
        ASSERT_EQ(panel().Players.at(i).playerMat.size(), h.paint.size());
        for (size_t p = 0; p < h.paint.size(); ++p)
            EXPECT_EQ(panel().Players[i].playerMat[p].material, h.paint[p].material);
        EXPECT_EQ(h.paint.at(0).material, model(i).getComponent<CharacterRig>()->shirtMaterial.material);
    }
    // A colour painted here shows on the play scenes' model of the same character, which names the same
    // material.
    press(kPanel + "ColorBar/Item2");
    Object* openWorld = Template::load("Templates/OpenWorld/Amazon.json")->instantiate();
    frames(1);
    EXPECT_EQ(paint(*openWorld), palette(2));
    EXPECT_EQ(paint(model(0)), palette(2));
    // A preview not bought does not follow the character out of the screen.
    const Color own = model(0).getComponent<QV_PlayerCustomiz>()->defaultColor;
    loadMenu();
    openWorld = Template::load("Templates/OpenWorld/Amazon.json")->instantiate();
    frames(1);
    EXPECT_EQ(paint(*openWorld), own);
}

// Opening the panel stops the glide home; each tab glides the camera to its viewpoint; closing glides
// it home and the glide then ends. A glide covers the same way at 30 and at 120 frames a second.
TEST_F(CustomisationTest, CameraGlidesToEachTabAndBackHome) {
    openPanel();
    QV_SelectPlayers& screen = *QV_SelectPlayers::instance;
    Transform& camera = screen.mainCamera->transform();
    const auto near = [&](const char* viewpoint) {
        return glm::distance(camera.position(), at(viewpoint)->transform().position()) < 0.01f;
    };
    EXPECT_FALSE(screen.PosDefult);
    runFor(1.0);
    EXPECT_TRUE(near("CamColour"));
    press(kPanel + "Tabs/TabTyres");
    runFor(1.0);
    EXPECT_TRUE(near("CamTyre"));
    press(kPanel + "Tabs/TabSpoiler");
    runFor(1.0);
    EXPECT_TRUE(near("CamSpoiler"));
    press(kPanel + "Tabs/TabDecal");
    runFor(1.0);
    EXPECT_TRUE(near("CamDecal"));
    press(kPanel + "Back");
    EXPECT_TRUE(screen.PosDefult);
    runFor(1.0);
    EXPECT_TRUE(near("CamHome"));
    EXPECT_FALSE(screen.PosDefult) << "the glide home ends once home";

    std::vector<float> left;
    for (double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        camera.setPosition(at("CamColour")->transform().position());
        screen.PosDefult = true;
        runFor(0.1, dt);
        left.push_back(glm::distance(camera.position(), at("CamHome")->transform().position()));
    }
    EXPECT_GT(left[0], 0.001f);
    EXPECT_NEAR(left[0], left[1], 0.01f * left[0] + 1e-4f);
}
