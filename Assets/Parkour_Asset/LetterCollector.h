#pragma once
#include "engine/core/Component.h"

// An empty component the letter task's objects carry.
class LetterCollector : public engine::Component {};
