#pragma once
#include "engine/core/Behaviour.h"

#include <string>

// On a menu panel that covers the showcase model: opening the panel moves the model aside (and
// shows the rectangle banner), closing it brings the model back. Leaving the scene while the panel
// is open changes nothing.
class HideAmbulance : public engine::Behaviour {
public:
    bool isSceneUnloading = false;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void sceneUnloaded(const std::string& scene);
    bool listening_ = false;
};
