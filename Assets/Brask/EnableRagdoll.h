#pragma once
#include "engine/core/Behaviour.h"

// A marker left on ragdoll characters; it does nothing by itself.
class EnableRagdoll : public engine::Behaviour {};
