#pragma once
#include "engine/core/Behaviour.h"

// A mission's patient trigger: switching it on shows the current mission's patient.
class OnPatient_ : public engine::Behaviour {
public:
    void onEnable() override;
};
