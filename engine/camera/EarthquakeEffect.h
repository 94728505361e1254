#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

// An earthquake on a camera: while enabled, the picture of the camera on its object or the nearest one
// above it (else the main camera) trembles by up to `amplitude` world units at about `frequency` shakes a
// second; switching it off stills the picture at once.
class EarthquakeEffect : public Behaviour {
public:
    float amplitude = 0.12f;
    float frequency = 9.0f;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Camera* camera() const;
    Ref<Camera> shaken_;
    float time_ = 0.0f;
};

} // namespace engine
