#pragma once
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Component;
}

// The text of a label that is either an interface text (Text) or a text standing in the world
// (TextMesh), as the standing and name labels of the runners are.
class LabelText {
public:
    // Sets the text (only when it changes); nothing for an absent label or another kind of component.
    static void set(const engine::Ref<engine::Component>& label, const std::string& text);
    // The text, or "" for an absent label.
    static std::string get(const engine::Ref<engine::Component>& label);
};
