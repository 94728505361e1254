#pragma once
#include "engine/render/Picture.h"

// "no-internet": signal arcs with a red bar across them, shown when an ad cannot be fetched. Registered
// with the sprite library.
class NoInternetPicture {
public:
    static constexpr int kSize = 256;

    static engine::Picture make();
};
