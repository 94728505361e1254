/*
 * Asks the shared PaitientActivate instance to show the patient. That instance is set in its
 * awake; without it, only a warning is logged.
 */
#include "Brask/OnPatient_.h"

#include "Brask/PaitientActivate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(OnPatient_);

void OnPatient_::onEnable() {
    if (PaitientActivate::instance)
        PaitientActivate::instance->OnP_();
    else
        engine::Log::warning("OnPatient_ on \"" + object().path() +
                             "\": no patients (PaitientActivate) in the scene");
}
