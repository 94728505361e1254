#pragma once
#include "Brask/showbigbanner.h"

// The same as showbigbanner, under the name some scenes use: the rectangle banner shows while its
// object is enabled.
class BigBannerCalling : public showbigbanner {};
