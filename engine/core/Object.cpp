#include "engine/core/Object.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    // Popping one at a time fixes the order, which vector::clear leaves unspecified.
    while (!components_.empty())
        components_.pop_back();
}

Object* Object::create(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        raw->transform_.parentChanged();
        raw->setSceneRecursive(parent->scene_);
        if (raw->scene_ && raw->scene_->live() && raw->activeInHierarchy()) World::get().activate(*raw);
    } else {
        Scene& scene = World::get().activeScene();
        scene.addRoot(std::move(obj));
        raw->setSceneRecursive(&scene);
        if (scene.live()) World::get().activate(*raw);
    }
    return raw;
}

void Object::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.touched();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    // Under an inactive ancestor only the flag changes, and it counts once that ancestor is
    // switched on. In a scene that is not live the flag is likewise just recorded.
    if (was == now || !scene_ || !scene_->live()) return;
    if (now)
        World::get().activate(*this);
    else
        World::get().deactivate(*this);
}

// Takes one name per level: "Arm/Hand" finds the child Arm, then Hand below it. Only the first
// child of a given name is followed, with no return to a later namesake. An empty path gives null.
Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

std::unique_ptr<Object> Object::detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
        std::unique_ptr<Object> out = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        transform_.parentChanged();
        return out;
    }
    if (scene_) return scene_->removeRoot(this);
    return nullptr;
}

void Object::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::error("Cannot make \"" + name + "\" a child of its own descendant \"" + newParent->name +
                       "\"");
            return;
        }
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy() && scene_ && scene_->live();
    std::unique_ptr<Object> self = detach();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        transform_.parentChanged();
        setSceneRecursive(newParent->scene_);
    } else {
        Scene& target = scene_ ? *scene_ : World::get().activeScene();
        target.addRoot(std::move(self));
        setSceneRecursive(&target);
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local;
        for (int i = 0; i < 3; ++i)
            local[i] = ps[i] != 0 ? scale[i] / ps[i] : scale[i];
        transform_.setLocalScale(local);
    }
    const bool isActive = activeInHierarchy() && scene_ && scene_->live();
    if (wasActive && !isActive) World::get().deactivate(*this);
    if (!wasActive && isActive) World::get().activate(*this);
}

int Object::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself and
    // gets 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, clamped to the list: moving A to 2 in [A, B, C] first leaves
// [B, C], then gives [B, C, A]. A root must belong to a scene.
void Object::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

std::string Object::path() const {
    std::string p = name;
    for (const Object* o = parent_; o; o = o->parent_)
        p = o->name + "/" + p;
    return p;
}

// The owner and entry mask are set before awake, so that awake can already reach its object. If
// the object is not active in a live scene, the component is only stored and awoken_ stays false.
Component* Object::attachComponent(std::unique_ptr<Component> component, uint32_t entryMask) {
    Component* raw = component.get();
    raw->object_ = this;
    raw->entryMask_ = entryMask;
    components_.push_back(std::move(component));
    if (scene_ && scene_->live() && activeInHierarchy()) {
        raw->awoken_ = true;
        raw->awake();
        // Tested again because awake may have disabled or destroyed the component or switched its
        // object off.
        if (raw->enabled_ && activeInHierarchy() && !raw->destroyPending_) World::get().enableComponent(*raw);
    }
    return raw;
}

Component* Object::getComponent(std::string_view typeName) const {
    const ComponentType* type = ComponentRegistry::find(typeName);
    if (!type) return nullptr;
    for (auto& c : components_)
        if (!c->destroyPending_ && type->isInstance(*c)) return c.get();
    return nullptr;
}

std::vector<Object*> Object::roots() {
    std::vector<Object*> out;
    for (auto& r : World::get().activeScene().roots())
        out.push_back(r.get());
    for (auto& r : World::get().persistentScene().roots())
        out.push_back(r.get());
    return out;
}

namespace {
// Depth first, the object itself before its children. An inactive object ends the search of its
// whole branch, so a hit is active all the way up to the root where the search began.
Object* findByName(Object& o, std::string_view name) {
    if (!o.activeSelf()) return nullptr;
    if (o.name == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* f = findByName(*o.child(i), name)) return f;
    return nullptr;
}
void collectTagged(Object& o, std::string_view tag, std::vector<Object*>& out) {
    if (!o.activeSelf()) return;
    if (o.tag == tag) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i)
        collectTagged(*o.child(i), tag, out);
}
} // namespace

// "Name" matches at any depth, "/Name" only a root, and "A/B" starts at a root named A with or
// without the leading slash.
Object* Object::find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const bool absolute = nameOrPath.front() == '/';
    if (absolute) nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        for (Object* r : roots()) {
            if (r->name != first || !r->activeSelf()) continue;
            Object* o = r->findChild(nameOrPath.substr(slash + 1));
            // findChild also passes through inactive children, so the result needs its own check.
            // If it fails, the next root of the same name is tried.
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    for (Object* r : roots())
        if (Object* f = absolute ? (r->name == nameOrPath && r->activeSelf() ? r : nullptr)
                                 : findByName(*r, nameOrPath))
            return f;
    return nullptr;
}

Object* Object::findPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots()) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

Object* Object::findWithTag(std::string_view tag) {
    auto all = findObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Object::findObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    for (Object* r : roots())
        collectTagged(*r, tag, out);
    return out;
}

void Object::destroy(Object* object) {
    if (object) World::get().queueDestroy(*object);
}

void Object::destroy(Component* component) {
    if (component) World::get().queueDestroy(*component);
}

// Scenes own roots, so the whole tree around the object moves, not just the object. One that is
// already kept stays where it is in the order.
void Object::dontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* r = object->root();
    Scene& kept = World::get().persistentScene();
    if (r->scene_ == &kept) return;
    std::unique_ptr<Object> self = r->detach();
    if (!self) return;
    kept.addRoot(std::move(self));
    r->setSceneRecursive(&kept);
}

} // namespace engine
