#pragma once
#include <glm/glm.hpp>
#include <string_view>

namespace engine {

class Component;
class Object;

// A value of a component that tweens and animation clips may drive, registered (at start-up) by the
// module that owns the component: the user interface registers its rect transforms' anchored position
// and size, its graphics' colour and alpha and its texts' font size; the renderer its mesh renderers'
// colour. Tweens and the animator find them by name, so they need not know those components. Values
// travel as a vec4: a position in x and y, a colour in x..w, a single number in x.
struct DrivenValue {
    std::string_view name; // "AnchoredPosition", "SizeDelta", "Color", "Alpha", "FontSize"
    bool (*holds)(const Component& c);
    glm::vec4 (*read)(const Component& c);
    void (*write)(Component& c, const glm::vec4& v);

    static void add(const DrivenValue& value);
    // The value `name` that c has, or null.
    static const DrivenValue* of(const Component& c, std::string_view name);
    // The first of the object's components with the value `name` (put in `holder`); null when none has it.
    static const DrivenValue* on(const Object& object, std::string_view name, Component*& holder);

    // For `holds`: c is a T.
    template <class T> static bool isA(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
};

} // namespace engine
