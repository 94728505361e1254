#pragma once
#include "engine/core/Fields.h"
#include "engine/render/SharedMaterial.h"

#include <vector>

// The materials one character's colour paints (its rig's shirt material, shared with that character's
// models in the play scenes).
struct playerStats {
    std::vector<engine::MaterialRef> playerMat;

    void fields(engine::Fields& f) { f("playerMat", playerMat); }
};
