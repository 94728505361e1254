/*
 * Turns touches into calls on pointer targets. hitTest() walks the active canvases from the top
 * down and returns the graphic under a point together with the target that owns it. beginFrame()
 * presses that target and then sends the finger's moves and release to the same one through
 * tracked_, wherever the finger goes. The script steps check that a widget is usable, then feed a
 * touch to Input or set a field's text directly.
 */
#include "engine/ui/UiEvents.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr int kScriptFinger = 9;

// Appends in drawing order, an object's own graphics before those of its children, so the topmost
// graphic comes last. An inactive object cuts off its whole subtree.
void collect(Object& o, std::vector<Graphic*>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->raycastTarget)
            out.push_back(g);
    for (size_t i = 0; i < o.childCount(); ++i)
        collect(*o.child(i), out);
}

// A disabled target is passed over for one higher up. The climb ends at the first object with a
// Canvas, after that object itself has been checked.
PointerTarget* targetOf(Graphic& g) {
    for (Object* o = &g.object(); o; o = o->parent()) {
        if (auto* t = o->getComponent<PointerTarget>(); t && t->isActiveAndEnabled()) return t;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// With a scale factor of 2, screen x 300 becomes canvas x 150. Without a canvas the point stays
// unscaled.
glm::vec2 toCanvas(const PointerTarget& t, glm::vec2 screen) {
    auto* rt = t.object().getComponent<RectTransform>();
    Canvas* c = rt ? rt->canvas() : t.object().getComponentInParent<Canvas>();
    return c ? screen / c->scaleFactor() : screen;
}
} // namespace

UiEvents::Hit UiEvents::hitTest(glm::vec2 screen) {
    auto canvases = Canvas::active();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> graphics;
        collect((*it)->object(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            RectTransform* rt = (*g)->rectTransform();
            // A graphic without a target ends the search too, so a plain panel blocks the buttons
            // behind it.
            if (rt && rt->screenRect().contains(screen)) return {*g, targetOf(**g)};
        }
    }
    return {};
}

void UiEvents::beginFrame() {
    auto& map = tracked_;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            const Hit hit = hitTest(t.position);
            // Touching anywhere else ends the edit of a focused field.
            for (InputField* f : Object::findObjectsOfType<InputField>())
                if (f->focused() && f != hit.target) f->endEdit();
            // A target that is not interactable gets no entry, so this finger's later moves and
            // release are skipped.
            if (hit.target && hit.target->interactable) {
                hit.target->pressed_ = true;
                map[t.fingerId] = hit.target;
                hit.target->pointerDown(toCanvas(*hit.target, t.position));
            }
            continue;
        }
        auto it = map.find(t.fingerId);
        if (it == map.end()) continue;
        PointerTarget* target = it->second.get();
        if (!target) {
            map.erase(it);
            continue;
        }
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            target->pointerDrag(toCanvas(*target, t.position));
        } else {
            const bool inside = t.phase == TouchPhase::Ended && hitTest(t.position).target == target;
            target->pressed_ = false;
            // The entry goes before pointerUp() runs, because a handler that leads to
            // sceneUnloading() would clear the map and leave this iterator dangling.
            map.erase(it);
            target->pointerUp(toCanvas(*target, t.position), inside);
        }
    }
}

void UiEvents::sceneUnloading() {
    tracked_.clear();
}

std::string UiEvents::pressAsTouch(const std::string& path) {
    Object* o = Object::find(path);
    if (!o) // tell a switched-off object from a missing one
        return Object::findPath(path) ? "the object is switched off" : "there is no object at that path";
    auto* button = o->getComponent<PointerTarget>();
    if (!button) return "the object has no button";
    if (!button->isActiveAndEnabled()) return "the button is switched off";
    if (!button->interactable) return "the button is not interactable";
    auto* rt = o->getComponent<RectTransform>();
    if (!rt) return "the button has no rect transform";
    const glm::vec2 centre = rt->screenRect().center();
    const Hit hit = hitTest(centre);
    // Also differs when the button's own graphics take no touches, since the hit then lands on
    // something else or on nothing.
    if (hit.target != button) {
        const std::string by = hit.graphic
                                   ? std::string("\"").append(hit.graphic->object().path()).append("\"")
                                   : std::string("nothing that takes touches");
        return "the button is covered by " + by;
    }
    Input::beginTouch(kScriptFinger, centre);
    Input::endTouch(kScriptFinger);
    return {};
}

std::string UiEvents::typeInto(const std::string& path, const std::string& text) {
    Object* o = Object::find(path);
    if (!o) return "there is no active object at that path";
    auto* field = o->getComponent<InputField>();
    if (!field) return "the object has no input field";
    if (!field->isActiveAndEnabled() || !field->interactable) return "the input field cannot be typed into";
    field->setText(text);
    field->endEdit();
    return {};
}

} // namespace engine
