#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// An object of the missions mode only (stored "Mode" 1): it follows this object on and off.
class EnableDisable : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Obj_;

    void fields(engine::Fields& f) override;
    void onEnable() override;
    void onDisable() override;
};
