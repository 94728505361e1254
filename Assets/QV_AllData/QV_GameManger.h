#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The mission manager of a play scene. For now only the face the race needs: the static instance (the
// latest created) and the accomplish operation that the race manager's finish calls; the mission flow
// itself (objects, objective, countdown, revive, rewards) is still to come.
class QV_GameManger : public engine::Behaviour {
public:
    static inline engine::Ref<QV_GameManger> instance;
    bool boolcomplete = false; // the mission is done (read by level scripts once this header exists)

    void ops(engine::Ops& o) override;
    void awake() override;

    void MissionAccomplishd();
};
