#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// A character change point: the character (tag "Animal") that touches it opens the change panel, and
// the point's character index is stored as the one to change to ("dummyplayermy").
class EnableChangePanel : public engine::Behaviour {
public:
    engine::Ref<engine::Object> CHnageCVharcterPanel;
    int Number_ = 0;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
