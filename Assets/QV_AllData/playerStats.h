#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

// The parts of one character that its colour paints.
struct playerStats {
    std::vector<engine::Ref<engine::MeshRenderer>> playerMat;

    void fields(engine::Fields& f) { f("playerMat", playerMat); }
};
