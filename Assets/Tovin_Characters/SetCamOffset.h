#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

class CameraControls;

// Puts the race follow camera back on its standard offset each time it is enabled.
class SetCamOffset : public engine::Behaviour {
public:
    engine::Ref<CameraControls> ChangeOffset;
    glm::vec3 temp{0.0f};

    void fields(engine::Fields& f) override;
    void onEnable() override;
};
