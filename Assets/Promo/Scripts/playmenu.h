#pragma once
#include "engine/core/Behaviour.h"

// The promotional screen's play button: goes straight to the scene at build index 2.
class playmenu : public engine::Behaviour {
public:
    void ops(engine::Ops& o) override;
    void play();
};
