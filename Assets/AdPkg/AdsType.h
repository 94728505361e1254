#pragma once
#include "engine/core/EnumNames.h"

// How the ads service picks its ad unit identifiers: TestAds uses the ad network's published test
// units (and keeps the LogEvent wrapper quiet), LiveAds the identifiers set in the scene.
enum class AdsType { TestAds = 0, LiveAds = 1 };

ENGINE_ENUM_NAMES(AdsType, "TestAds", "LiveAds");
