#pragma once
#include "engine/render/Picture.h"

// The player faces "avatar0".."avatar5": a round face on a coloured disc, each with its own background,
// skin, hair and shirt. Registered with the sprite library.
class Avatar {
public:
    static constexpr int kCount = 6;
    // Some screens show the faces large.
    static constexpr int kSize = 256;

    // The face of an index (taken modulo kCount).
    static engine::Picture make(int index);
};
