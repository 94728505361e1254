#pragma once
#include "engine/core/Behaviour.h"

namespace Talmereth {

// Puts its object's picture or 3D text at a sorting order before its first frame.
class SetSortOrder : public engine::Behaviour {
public:
    int layerID = 8;

    void fields(engine::Fields& f) override;
    void start() override;
};

} // namespace Talmereth
