#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// Dims an image to half its alpha while this object is on, and gives it back when it goes off.
class ImageAlphaController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> targetImage;

    void fields(engine::Fields& f) override;
    void onEnable() override;
    void onDisable() override;

private:
    float originalAlpha = 1.0f;
    bool dimmed_ = false;
};
