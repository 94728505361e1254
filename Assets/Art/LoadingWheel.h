#pragma once
#include "engine/render/Picture.h"

// "loading-wheel": a faint ring with a bright arc, which shows its turn on the loading screens. White, so
// that an image's colour tints it. Registered with the sprite library.
class LoadingWheel {
public:
    static constexpr int kSize = 128;

    static engine::Picture make();
};
