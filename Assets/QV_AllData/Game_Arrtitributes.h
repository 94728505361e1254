#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The interface objects of the mission screen.
struct Game_Arrtitributes {
    engine::Ref<engine::Object> gameCompleteRewardCoinsObj; // the coin reward on the accomplish panel
    engine::Ref<engine::Object> gameCompleteRewardGemsObj;  // the gem reward on the accomplish panel
    engine::Ref<engine::Text> MissionAccomplishGem;         // gem amount
    engine::Ref<engine::Text> MissionAccomplishReward;      // coin amount
    engine::Ref<engine::Object> MissionLoseText;            // the lose banner
    engine::Ref<engine::Object> MissionLose;                // the lose panel
    engine::Ref<engine::Object> MissionAccomplishText;      // the accomplish banner
    engine::Ref<engine::Object> MissionAccomplish;          // the accomplish panel
    engine::Ref<engine::Object> DoubleYourReward;           // the double-reward button
    engine::Ref<engine::Object> PauseMenu;
    engine::Ref<engine::Object> LoadingScreen; // carries the loading screen (ReadyNextScene)
    engine::Ref<engine::Object> Timer;
    engine::Ref<engine::Text> Timer_txt;
    engine::Ref<engine::Object> objectivePanel;
    engine::Ref<engine::Text> objectiveText;

    void fields(engine::Fields& f) {
        f("gameCompleteRewardCoinsObj", gameCompleteRewardCoinsObj);
        f("gameCompleteRewardGemsObj", gameCompleteRewardGemsObj);
        f("MissionAccomplishGem", MissionAccomplishGem);
        f("MissionAccomplishReward", MissionAccomplishReward);
        f("MissionLoseText", MissionLoseText);
        f("MissionLose", MissionLose);
        f("MissionAccomplishText", MissionAccomplishText);
        f("MissionAccomplish", MissionAccomplish);
        f("DoubleYourReward", DoubleYourReward);
        f("PauseMenu", PauseMenu);
        f("LoadingScreen", LoadingScreen);
        f("Timer", Timer);
        f("Timer_txt", Timer_txt);
        f("objectivePanel", objectivePanel);
        f("objectiveText", objectiveText);
    }
};
