#pragma once
#include "_FortuneWheel/Scripts/DotSprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace Talmereth {

// A light on the prize wheel's rim.
class DotLight : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spRend;

    void fields(engine::Fields& f) override;
    void show(const DotSprite& look);
};

} // namespace Talmereth
