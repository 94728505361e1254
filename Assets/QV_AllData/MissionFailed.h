#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Object;
}

// A fail zone inside a mission's content: the runner touching it while the mission is still open
// brings up the revive offer and holds the game (time scale 0), once per fail (the mission manager's
// OfferRevive decides).
class MissionFailed : public engine::Behaviour {
public:
    bool isShowRevivePannel = false; // not read
    engine::Ref<engine::Object> RevivePannel;
    engine::Ref<engine::Object> MissionFailedPannel; // not read
    std::string Tag = "Player";
    engine::Ref<engine::Component> player; // the runner, found when the scene starts

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The accept button's own binding: the runner back at its last checkpoint.
    void Revive();
};
