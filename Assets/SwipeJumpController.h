#pragma once
#include "engine/core/Component.h"

// An empty component some runner characters carry.
class SwipeJumpController : public engine::Component {};
