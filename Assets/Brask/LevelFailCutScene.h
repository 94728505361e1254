#pragma once
#include "engine/core/Behaviour.h"

// A fail cut-scene takes the picture: switching it on switches the main camera off.
class LevelFailCutScene : public engine::Behaviour {
public:
    void onEnable() override;
};
