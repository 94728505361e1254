#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// When enabled: hides the skip button in the open world (stored "Mode" 2) and, if skiptop is set,
// shows the rectangle banner over a mission that is not finished yet.
class HideSkipLevelbnt : public engine::Behaviour {
public:
    engine::Ref<engine::Object> skipbtm;
    bool skiptop = false;

    void fields(engine::Fields& f) override;
    void onEnable() override;
};
