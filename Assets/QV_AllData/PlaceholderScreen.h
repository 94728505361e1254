#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Object;
}

// Stand-in for the screens still to come (character and bird selection, the play scenes): its
// buttons move the flow on by scene name so the whole road can be walked. Replace it with the
// real screen's component when that lands.
class PlaceholderScreen : public engine::Behaviour {
public:
    std::string NextScene;                     // loaded by Next()
    engine::Ref<engine::Object> LoadingScreen; // optional: an object carrying a ReadyNextScene

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;

    void Next();
    // Loads a scene by name: through the loading screen when one is set, else directly.
    void LoadScene(const std::string& name);
};
