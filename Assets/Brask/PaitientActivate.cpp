/*
 * Activates the patient object chosen by the current mission number; awake publishes the instance
 * other components call.
 */
#include "Brask/PaitientActivate.h"

#include "QV_AllData/QV_HiddenData.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(PaitientActivate);

void PaitientActivate::fields(engine::Fields& f) {
    f("Patient_", Patient_);
}

void PaitientActivate::ops(engine::Ops& o) {
    o("OnP_", &PaitientActivate::OnP_);
}

void PaitientActivate::awake() {
    instance = this;
}

int PaitientActivate::patientOf(int mission) const {
    const int n = static_cast<int>(Patient_.size());
    // With 3 patients, mission 4 gives 4 % 3 = 1, while 6 and above give -1. Testing n for 0 also
    // keeps the modulo from dividing by zero.
    if (n == 0 || mission < 0 || mission >= 2 * n) return -1;
    return mission % n;
}

void PaitientActivate::OnP_() {
    const int i = patientOf(QV_HiddenData::instance.CurrentMission);
    if (i >= 0) engine::setActiveIfPresent(Patient_[static_cast<size_t>(i)], true);
}
