/*
 * Edits a line of UTF-8 text while focused. Each update gathers the frame's typing and passes it
 * through setText, which cuts it, refreshes the display and notifies. Loading fills text_
 * directly, so start applies the limit and the first refresh without an event.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField);

namespace {
// Cuts to at most `limit` characters (UTF-8 code points), never inside one.
std::string cutToLimit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted. With limit
    // 3, "abcd" is cut at the "d", where count is already 3.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == limit) return s.substr(0, i);
    return s;
}
// Drops trailing continuation bytes and then their lead byte, so a two-byte "é" goes in one call.
void popCodePoint(std::string& s) {
    while (!s.empty()) {
        const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
        s.pop_back();
        if (!continuation) break;
    }
}
} // namespace

void InputField::fields(Fields& f) {
    f("interactable", interactable);
    f("characterLimit", characterLimit);
    f("text", text_);
    f("textComponent", textComponent);
    f("placeholder", placeholder);
    f("onValueChanged", onValueChanged);
    f("onEndEdit", onEndEdit);
}

void InputField::start() {
    text_ = cutToLimit(text_, characterLimit);
    refresh();
}

void InputField::refresh() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->setActive(text_.empty());
}

void InputField::setText(const std::string& text) {
    const std::string cut = cutToLimit(text, characterLimit);
    // Typing at the limit ends here without an event, as the cut text is unchanged.
    if (cut == text_) return;
    text_ = cut;
    refresh();
    onValueChanged.invoke(text_);
}

void InputField::endEdit() {
    // Cleared before the event, so a handler that sets the focus again keeps it.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::pointerUp(glm::vec2, bool inside) {
    if (inside && interactable) focused_ = true;
}

void InputField::update() {
    if (!focused_) return;
    std::string t = text_;
    t += Input::inputString();
    // Applied after the typed text, so "ab" with Backspace in one frame adds "a" and notifies
    // once.
    if (Input::getKeyDown(KeyCode::Backspace)) popCodePoint(t);
    setText(t);
    if (Input::getKeyDown(KeyCode::Return)) endEdit();
}

} // namespace engine
