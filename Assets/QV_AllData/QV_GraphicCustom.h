#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Object;
}

// The graphics-quality selector of the menu's settings panel: Low, Medium and High buttons, each
// with two looks (element 0 selected, element 1 unselected). The choice is stored as "QualityLevel"
// and applied to the engine's quality levels 1, 3 and 4.
class QV_GraphicCustom : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> lowGraphic;
    std::vector<engine::Ref<engine::Object>> mediumGraphic;
    std::vector<engine::Ref<engine::Object>> highGraphic;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;

    // Button id 0 Low, 1 Medium, 2 High; other ids do nothing.
    void Check_Graphic(int id);

private:
    void apply(int id);
};
