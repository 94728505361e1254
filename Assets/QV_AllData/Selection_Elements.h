#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Object;
}

// The controls of a selection screen.
struct Selection_Elements {
    engine::Ref<engine::Object> LoadingScreen; // off at start, on when play or back is pressed
    engine::Ref<engine::Image> Speed_Bar;
    engine::Ref<engine::Image> Handling_Bar;
    engine::Ref<engine::Image> Acceleration_Bar;
    engine::Ref<engine::Image> GRIP_bAR;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Object> NextBtn;
    engine::Ref<engine::Object> PrevBtn;
    engine::Ref<engine::Button> BuyButton;             // with coins
    engine::Ref<engine::Button> buywithGems;           // with gems
    engine::Ref<engine::Button> PurchaseThoughVideoAd; // by a rewarded video
    engine::Ref<engine::Text> playerPrice;
    engine::Ref<engine::Image> priceIcon; // the price's currency: "coin" or "gem", hidden for a video's
    engine::Ref<engine::Object> priceObject;
    engine::Ref<engine::Image> unlockAllPlayersBtn; // the lock picture, with its first child
    engine::Ref<engine::Object> customizedButton;

    void fields(engine::Fields& f) {
        f("LoadingScreen", LoadingScreen);
        f("Speed_Bar", Speed_Bar);
        f("Handling_Bar", Handling_Bar);
        f("Acceleration_Bar", Acceleration_Bar);
        f("GRIP_bAR", GRIP_bAR);
        f("PlayBtn", PlayBtn);
        f("NextBtn", NextBtn);
        f("PrevBtn", PrevBtn);
        f("BuyButton", BuyButton);
        f("buywithGems", buywithGems);
        f("PurchaseThoughVideoAd", PurchaseThoughVideoAd);
        f("playerPrice", playerPrice);
        f("priceIcon", priceIcon);
        f("priceObject", priceObject);
        f("unlockAllPlayersBtn", unlockAllPlayersBtn);
        f("customizedButton", customizedButton);
    }
};
