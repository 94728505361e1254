#pragma once
#include "engine/core/Component.h"

// Marks a piece of a course's floor; it has no behaviour.
class Ground : public engine::Component {};
