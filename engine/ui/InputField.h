#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

#include <string>

namespace engine {

class Text;
class Object;

// A one-line text entry. A touch focuses it; typed text is added up to the character limit
// (0: no limit); Return ends the edit. Its text shows in textComponent, the placeholder while empty.
class InputField : public PointerTarget {
public:
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Object> placeholder;
    BoundEvent onValueChanged;
    BoundEvent onEndEdit;

    void fields(Fields& f) override;
    void start() override;
    void update() override;
    void pointerUp(glm::vec2, bool inside) override;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit) as typing would, and refreshes the display.
    void setText(const std::string& text);
    bool focused() const { return focused_; }
    void setFocused(bool f) { focused_ = f; }
    void endEdit();

private:
    void refresh();
    std::string text_;
    bool focused_ = false;
};

} // namespace engine
