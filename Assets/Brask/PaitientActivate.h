#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Object;
}

// The patients of the missions: OnP_ shows the patient of the mission being played. With n patients,
// missions 0 to 2n - 1 take patient (mission mod n); later missions have none.
class PaitientActivate : public engine::Behaviour {
public:
    static inline engine::Ref<PaitientActivate> instance;

    std::vector<engine::Ref<engine::Object>> Patient_;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;

    void OnP_();
    // The patient index of a mission, or -1 for none.
    int patientOf(int mission) const;
};
