#include "engine/core/Template.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDirectory.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Systems.h"
#include "engine/core/World.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Template>>& cache() {
    return Systems::get<SceneDirectory>().templates;
}
bool safeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    for (auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
} // namespace

Template::Template() : spec_(std::make_unique<nlohmann::json>()) {}
// Defined here, where the JSON type is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Template::~Template() = default;

std::shared_ptr<const Template> Template::load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    if (!safeRelativePath(path)) {
        Log::error("Template path \"" + path + "\" must be relative to the scenes folder");
        return nullptr;
    }
    const auto file = SceneManager::scenesDir() / path;
    try {
        nlohmann::json doc = SceneLoader::parseFile(file);
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
            throw SceneError(file.string() + ": a template file holds {\"object\": {...}}");
        auto t = fromJson(doc["object"], file.string());
        // Stored only after success, so a path that failed is tried again at the next load.
        c[path] = t;
        return t;
    } catch (const SceneError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

std::shared_ptr<const Template> Template::fromJson(nlohmann::json object, std::string file) {
    auto t = std::make_shared<Template>();
    *t->spec_ = std::move(object);
    t->file_ = std::move(file);
    return t;
}

const std::string& Template::name() const {
    // A static fallback, because the method returns a reference that must outlive the call.
    static const std::string none;
    auto it = spec_->find("name");
    return it != spec_->end() && it->is_string() ? it->get_ref<const std::string&>() : none;
}

Object* Template::instantiate(Object* parent) const {
    return place(parent, nullptr, nullptr);
}

Object* Template::instantiate(const glm::vec3& position, const glm::quat& rotation, Object* parent) const {
    return place(parent, &position, &rotation);
}

Object* Template::place(Object* parent, const glm::vec3* position, const glm::quat* rotation) const {
    std::unique_ptr<Object> tree;
    try {
        tree = SceneLoader::buildTree(*spec_, file_);
    } catch (const SceneError& e) {
        Log::error(e.what());
        return nullptr;
    }
    Object* raw = tree.get();
    // The tree joins inactive and is placed before anything of it runs.
    const bool active = raw->activeSelf_;
    raw->activeSelf_ = false;
    if (parent && !parent->destroyPending()) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(tree));
        raw->transform_.parentChanged();
        raw->setSceneRecursive(parent->scene_);
    } else {
        Scene& scene = World::get().activeScene();
        scene.addRoot(std::move(tree));
        raw->setSceneRecursive(&scene);
    }
    if (position) raw->transform().setPosition(*position);
    if (rotation) raw->transform().setRotation(*rotation);
    raw->setActive(active);
    return raw;
}

void read(Fields& f, const nlohmann::json& j, TemplateRef& v) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) f.fail("expected a template file path, found " + j.dump());
    v.path = j.get<std::string>();
    v.tpl = Template::load(v.path);
    if (!v.tpl) f.fail("template \"" + v.path + "\" cannot be loaded");
}

void write(nlohmann::json& j, const TemplateRef& v) {
    j = v.path;
}

} // namespace engine
