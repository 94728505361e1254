/*
 * Overwrites the camera's offset with the runner's standard one on every enable, dropping whatever
 * was set before; with no camera only temp changes.
 */
#include "Tovin_Characters/SetCamOffset.h"

#include "Scripts/CameraControls.h"
#include "Scripts/PlayerScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(SetCamOffset);

void SetCamOffset::fields(engine::Fields& f) {
    f("ChangeOffset", ChangeOffset);
}

void SetCamOffset::onEnable() {
    temp = PlayerScript::kNormalOffset;
    if (ChangeOffset) ChangeOffset->offset = temp;
}
