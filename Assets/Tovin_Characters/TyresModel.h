#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Object;
}

// One wheel slot of a customisable model: its tyre variants, by tyre id.
struct TyresModel {
    std::string name; // a label for the slot
    std::vector<engine::Ref<engine::Object>> Models;

    void fields(engine::Fields& f) {
        f("name", name);
        f("Models", Models);
    }
};
