#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Hides an object Time_ seconds after this one is switched on.
class DisAbleObj : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Obj_;
    float Time_ = 0.0f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;

    void Des();
};
