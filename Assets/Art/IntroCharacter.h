#pragma once
#include "engine/render/Picture.h"

// "introCharacter": a runner standing with arms out (head, body, arms and legs). Registered with the
// sprite library.
class IntroCharacter {
public:
    static constexpr int kSize = 256;

    static engine::Picture make();
};
