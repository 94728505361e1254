#pragma once
#include "QV_AllData/Scenes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Object;
}

// The splash screen: counts the launch, resets the flags that live for one launch, plays the short
// character intro with the app-open ad and, `Timer` seconds after start, loads the main menu.
class QV_SplashManger : public engine::Behaviour {
public:
    Scenes GameMainMenu = Scenes::QV_GameMenu;  // loaded at the end of the splash
    float Timer = 8.0f;                         // seconds before that load starts
    engine::Ref<engine::Object> Charatcer;      // intro character, switched off after the intro
    engine::Ref<engine::Object> CharatcerSoubd; // its sound, switched on during the intro
    engine::Ref<engine::Object> loading;        // loading picture, switched on after the intro

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;

    // Waits `Timer` seconds of game time, then loads `GameMainMenu` asynchronously.
    engine::Sequence Load_Scene();

private:
    engine::Sequence Intro();
};
