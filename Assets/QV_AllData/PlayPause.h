#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// The pause of the play scenes, the same under every play manager: the game stands still (time scale
// 0) under the pause menu, with an interstitial and the medium-rectangle banner; resuming runs the game
// again and takes the banner and the menu away.
class PlayPause {
public:
    static void pause(const engine::Ref<engine::Object>& menu);
    static void resume(const engine::Ref<engine::Object>& menu);
};
