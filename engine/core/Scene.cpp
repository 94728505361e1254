#include "engine/core/Scene.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

Object* Scene::addRoot(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    roots_.push_back(std::move(object));
    return raw;
}

std::unique_ptr<Object> Scene::removeRoot(Object* object) {
    // Unloads take roots from the back: search from there, so tearing a scene down stays linear.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.rend()) return nullptr;
    std::unique_ptr<Object> out = std::move(*it);
    roots_.erase(std::next(it).base());
    return out;
}

Object* Scene::findRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

} // namespace engine
