/*
 * Finds out at run time which kind of text a label is, trying the interface text first. An absent
 * label fails both casts, since dynamic_cast of a null pointer gives null.
 */
#include "Scripts/LabelText.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

void LabelText::set(const engine::Ref<engine::Component>& label, const std::string& text) {
    if (auto* ui = dynamic_cast<engine::Text*>(label.get())) {
        if (ui->text != text) ui->text = text;
    } else if (auto* world = dynamic_cast<engine::TextMesh*>(label.get())) {
        if (world->text != text) world->text = text;
    }
}

std::string LabelText::get(const engine::Ref<engine::Component>& label) {
    if (auto* ui = dynamic_cast<engine::Text*>(label.get())) return ui->text;
    if (auto* world = dynamic_cast<engine::TextMesh*>(label.get())) return world->text;
    return {};
}
