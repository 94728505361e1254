#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>

namespace engine {
class AsyncLoad;
}

// The loading screen of the play scenes. A scene writes the next scene's name into NAME_Of_Scene
// and switches on an object carrying this component; when it starts it loads that scene
// asynchronously, fills SLIDER with the progress and lets the scene in once it is ready.
class ReadyNextScene : public engine::Behaviour {
public:
    // The scene the next loading screen loads; read only when a loading screen starts.
    static inline engine::EngineLocal<std::string> NAME_Of_Scene;

    engine::Ref<engine::Image> SLIDER; // progress bar (fill amount 0..1); may be absent
    std::shared_ptr<engine::AsyncLoad> asyncOpe;

    void fields(engine::Fields& f) override;
    void start() override;

    // The bar's fill for a load progress: the engine holds a load at 0.9 until it may activate.
    static float FillFor(float progress);

private:
    engine::Sequence LoadAsync();
};
