#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Shows another object each time this one is switched on.
class Ena_ : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Objl;

    void fields(engine::Fields& f) override;
    void onEnable() override;
};
