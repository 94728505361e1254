#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDirectory.h"
#include "engine/core/SceneLimits.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Systems.h"
#include "engine/core/Template.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {
// How many placements from the scene down an error inside a chain of templates names.
constexpr size_t kNamedPlacements = 8;
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "overrides"};
const char* const kOverrideKeys[] = {"path",     "tag",   "layer",      "active",  "position",
                                     "rotation", "scale", "components", "children"};

void checkKeys(const json& spec, LoadContext& ctx) {
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys)
            known = known || it.key() == k;
        if (!known) ctx.fail("unknown object key \"" + it.key() + "\"");
    }
}

// Wraps the single value in an object of its own so that Fields can read it by key. An absent key
// leaves out untouched, which is how a template's value stands when nothing overrides it.
template <class T> void readKey(const json& spec, const char* key, T& out, LoadContext& ctx) {
    auto it = spec.find(key);
    if (it == spec.end()) return;
    json holder = json::object();
    holder[key] = *it;
    Fields f(Fields::Mode::Read, holder, &ctx);
    f(key, out);
}

// A value as it appears in an error message: short enough to read.
std::string shortDump(const json& value) {
    // Invalid UTF-8 is replaced rather than thrown on, since this text goes into an error message.
    // A dump of 81 bytes becomes 77 plus three dots, 80 in all.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

// Applies a placement's overrides to a copy of its template's object: each names an object inside it by
// its path below the template's object (none for that object itself), sets its tag, layer, active flag
// and placement, sets fields of its components (by type) and adds children.
void applyOverrides(json& tree, const json& overrides, const std::string& templatePath, LoadContext& ctx) {
    if (!overrides.is_array()) ctx.fail("\"overrides\" must be a list");
    for (const json& o : overrides) {
        if (!o.is_object()) ctx.fail("an override must be a JSON object, found " + shortDump(o));
        const std::string path =
            o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
        if (o.contains("path") && (!o["path"].is_string() || path.empty()))
            ctx.fail("an override's \"path\" must name an object inside the template, found " +
                     shortDump(o["path"]));
        const std::string what = path.empty() ? std::string("the override of the template's object")
                                              : "the override of \"" + path + "\"";
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : kOverrideKeys)
                known = known || it.key() == k;
            if (!known) ctx.fail(what + ": unknown key \"" + it.key() + "\"");
        }
        json* node = &tree;
        for (size_t from = 0; from < path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string part = path.substr(from, slash - from);
            from = slash + 1;
            json* next = nullptr;
            if (auto kids = node->find("children"); kids != node->end() && kids->is_array())
                for (json& c : *kids)
                    if (c.is_object() && c.value("name", std::string()) == part) {
                        next = &c;
                        break;
                    }
            if (!next)
                ctx.fail(what + ": template \"" + templatePath + "\" has no object \"" + part + "\" there");
            node = next;
        }
        for (const char* key : {"tag", "layer", "active", "position", "rotation", "scale"})
            if (auto it = o.find(key); it != o.end()) (*node)[key] = *it;
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) ctx.fail(what + ": \"components\" must be a list");
            for (const json& c : *it) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx.fail(what + ": a component needs a \"type\" name");
                json* target = nullptr;
                if (auto comps = node->find("components"); comps != node->end() && comps->is_array())
                    for (json& t : *comps)
                        if (t.is_object() && t.value("type", std::string()) == c["type"]) {
                            target = &t;
                            break;
                        }
                if (!target)
                    ctx.fail(what + ": the object has no component " + c["type"].get<std::string>() +
                             " to change");
                for (auto f = c.begin(); f != c.end(); ++f)
                    if (f.key() != "type") (*target)[f.key()] = f.value();
            }
        }
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) ctx.fail(what + ": \"children\" must be a list");
            json& kids = (*node)["children"];
            if (kids.is_null()) kids = json::array();
            for (const json& c : *it)
                kids.push_back(c);
        }
    }
}

// A field whose value was read but is out of bounds.
[[noreturn]] void failKey(LoadContext& ctx, const char* key, const std::string& what) {
    ctx.fieldPath.emplace_back(key);
    ctx.fail(what);
}

bool within(const glm::vec3& v, float bound) {
    return std::abs(v.x) <= bound && std::abs(v.y) <= bound && std::abs(v.z) <= bound;
}

// Every object of a freshly built tree lies within the scene's bounds once its parents' placement
// is applied (each field may be in bounds while a chain of them is not).
void checkPlacement(Object& root, LoadContext& ctx) {
    std::vector<std::pair<Object*, glm::mat4>> stack{{&root, glm::mat4(1.0f)}};
    while (!stack.empty()) {
        auto [o, parent] = stack.back();
        stack.pop_back();
        const glm::mat4 m = parent * o->transform().localMatrix();
        const float scale = std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const char* key = !within(glm::vec3(m[3]), SceneLimits::kMaxUnits) ? "position"
                          : !(scale <= SceneLimits::kMaxUnits)             ? "scale"
                                                                           : nullptr;
        if (key) {
            ctx.objectPath = o->path();
            failKey(ctx, key,
                    std::string("with its parents' placement the object lies beyond ") +
                        SceneLimits::text(SceneLimits::kMaxUnits) + " units");
        }
        for (size_t i = 0; i < o->childCount(); ++i)
            stack.emplace_back(o->child(i), m);
    }
}

// What one load has built so far, across the templates it places.
struct Tally {
    SceneDirectory::Building& b;
    bool outermost;
    explicit Tally(SceneDirectory::Building& building) : b(building), outermost(building.depth == 0) {
        if (outermost) b = {};
    }
};

// For "Menu/Panel/Start" the root must be named Menu, and "Panel/Start" is looked up below it. A
// path without a slash can match only the root itself.
Object* resolveIn(Object* root, std::string_view path) {
    if (!root) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (root->name != first) return nullptr;
    return slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
}
} // namespace

json SceneLoader::parseFile(const std::filesystem::path& file) {
    json doc;
    std::string error;
    bool unreadable = false;
    if (!JsonFile::read(file, doc, error, false, &unreadable))
        throw SceneError(file.string() +
                         (unreadable ? ": cannot be read (" + error + ")" : ": damaged JSON: " + error));
    return doc;
}

std::unique_ptr<Scene> SceneLoader::loadScene(const std::filesystem::path& file, const std::string& name,
                                              int buildIndex) {
    return buildScene(parseFile(file), file.string(), name, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::buildScene(const json& doc, const std::string& file,
                                               const std::string& name, int buildIndex) {
    // The project's layers, which scene files may name; a damaged layers file fails the load.
    Systems::get<LayerTable>().load(SceneManager::scenesDir());
    LoadContext ctx;
    ctx.file = file;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.fail("a scene file holds {\"objects\": [...]}");
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->setFile(file);
    Scene* raw = scene.get();
    ctx.resolveObject = [raw](std::string_view path) -> Object* {
        for (auto& r : raw->roots())
            if (Object* o = resolveIn(r.get(), path)) return o;
        return nullptr;
    };
    const json& objects = doc["objects"];
    const Tally tally(Systems::get<SceneDirectory>().building);
    for (size_t i = 0; i < objects.size(); ++i)
        scene->addRoot(buildObject(objects[i], ctx, "", "objects[" + std::to_string(i) + "]"));
    resolve(ctx);
    for (auto& r : scene->roots())
        checkPlacement(*r, ctx);
    // Objects know their scene only now: nothing has run yet, the scene is not live.
    for (auto& r : scene->roots()) {
        std::vector<Object*> stack{r.get()};
        while (!stack.empty()) {
            Object* cur = stack.back();
            stack.pop_back();
            cur->scene_ = raw;
            for (size_t i = 0; i < cur->childCount(); ++i)
                stack.push_back(cur->child(i));
        }
    }
    return scene;
}

std::unique_ptr<Object> SceneLoader::buildTree(const json& spec, const std::string& file,
                                               LoadContext* outer) {
    LoadContext ctx;
    ctx.file = file;
    Object* rootPtr = nullptr;
    ctx.resolveObject = [&rootPtr](std::string_view path) { return resolveIn(rootPtr, path); };
    const Tally tally(Systems::get<SceneDirectory>().building);
    std::unique_ptr<Object> root = buildObject(spec, ctx, "", "object");
    rootPtr = root.get();
    resolve(ctx, outer);
    if (tally.outermost) checkPlacement(*root, ctx);
    return root;
}

std::unique_ptr<Object> SceneLoader::buildObject(const json& spec, LoadContext& ctx,
                                                 const std::string& parentPath, const std::string& place) {
    const std::string savedPath = ctx.objectPath;
    auto setPath = [&](const std::string& name) {
        // An object without a name yet is named by its place ("objects[2]", "Menu/children[0]").
        const std::string& label = name.empty() ? place : name;
        ctx.objectPath = parentPath.empty() ? label : parentPath + "/" + label;
    };
    setPath({});
    if (!spec.is_object()) ctx.fail("an object must be a JSON object, found " + shortDump(spec));
    if (spec.contains("name") && !spec["name"].is_string())
        ctx.fail("an object's name must be a string, found " + shortDump(spec["name"]));
    std::string name = spec.value("name", std::string());
    setPath(name);
    checkKeys(spec, ctx);
    SceneDirectory::Building& building = Systems::get<SceneDirectory>().building;
    if (building.depth >= SceneLimits::kMaxDepth)
        ctx.fail("objects nested deeper than " + std::to_string(SceneLimits::kMaxDepth) +
                 " levels (a template placed counts as a level)");
    if (++building.objects > SceneLimits::kMaxObjects)
        ctx.fail("more than " + std::to_string(SceneLimits::kMaxObjects) +
                 " objects in one load (counting those its templates place)");
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level{building.depth};

    std::unique_ptr<Object> obj;
    if (spec.contains("template")) {
        TemplateRef ref;
        readKey(spec, "template", ref, ctx);
        if (!ref) ctx.fail("\"template\" must name a template file, found null");
        // The templates being placed, innermost last: one that places itself would never end.
        std::vector<std::string>& placing = Systems::get<SceneDirectory>().placing;
        if (std::find(placing.begin(), placing.end(), ref->file()) != placing.end())
            ctx.fail("template \"" + ref.path + "\" places itself");
        placing.push_back(ref->file());
        struct Done {
            std::vector<std::string>& list;
            ~Done() { list.pop_back(); }
        } done{placing};
        if (name.empty()) name = ref->name();
        setPath(name);
        json changed;
        if (auto ov = spec.find("overrides"); ov != spec.end()) {
            changed = ref->spec();
            applyOverrides(changed, *ov, ref.path, ctx);
        }
        try {
            obj = buildTree(changed.is_null() ? ref->spec() : changed, ref->file(), &ctx);
        } catch (const SceneError& e) {
            // The placing scene's file and object first: the template may be fine elsewhere. Deep in a
            // long chain of templates the placements between are left out of the message.
            if (placing.size() > kNamedPlacements) throw;
            throw SceneError(ctx.where() + ", placing " + e.what());
        }
    } else {
        if (spec.contains("overrides"))
            ctx.fail("\"overrides\" change a placed template: add a \"template\"");
        if (name.empty()) ctx.fail("an object needs a name");
        obj = std::make_unique<Object>(name);
    }
    obj->name = name;
    readKey(spec, "tag", obj->tag, ctx);
    Layer layer{obj->layer()};
    readKey(spec, "layer", layer, ctx);
    obj->setLayer(layer.index);
    bool active = obj->activeSelf();
    readKey(spec, "active", active, ctx);
    obj->activeSelf_ = active;
    Transform& t = obj->transform();
    glm::vec3 position = t.localPosition(), scale = t.localScale();
    glm::quat rotation = t.localRotation();
    readKey(spec, "position", position, ctx);
    readKey(spec, "rotation", rotation, ctx);
    readKey(spec, "scale", scale, ctx);
    const std::string units = SceneLimits::text(SceneLimits::kMaxUnits);
    if (!within(position, SceneLimits::kMaxUnits))
        failKey(ctx, "position", "position must lie within " + units + " units of its parent");
    if (!within(scale, SceneLimits::kMaxUnits))
        failKey(ctx, "scale", "scale must lie between -" + units + " and " + units);
    t.setLocalPositionAndRotation(position, rotation);
    t.setLocalScale(scale);

    if (auto it = spec.find("components"); it != spec.end()) {
        if (!it->is_array()) ctx.fail("\"components\" must be a list");
        for (const json& cspec : *it) {
            if (!cspec.is_object() || !cspec.contains("type") || !cspec["type"].is_string())
                ctx.fail("a component needs a \"type\" name");
            const std::string type = cspec["type"].get<std::string>();
            const ComponentType* ct = ComponentRegistry::find(type);
            if (!ct) ctx.fail("unknown component type \"" + type + "\"");
            if (ct->limit && ++building.counted[ct->limit->what] > ct->limit->most)
                ctx.fail("more than " + std::to_string(ct->limit->most) + " " + ct->limit->what +
                         " in one load (counting those its templates place)");
            ctx.component = type;
            Component* c = ct->add(*obj);
            json fieldsJson = cspec;
            fieldsJson.erase("type");
            bool enabled = true;
            if (auto e = fieldsJson.find("enabled"); e != fieldsJson.end()) {
                if (!e->is_boolean()) ctx.fail("\"enabled\" must be true or false");
                enabled = e->get<bool>();
                fieldsJson.erase(e);
            }
            c->enabled_ = enabled;
            Fields f(Fields::Mode::Read, fieldsJson, &ctx);
            c->fields(f);
            for (auto k = fieldsJson.begin(); k != fieldsJson.end(); ++k)
                if (std::find(f.visited().begin(), f.visited().end(), k.key()) == f.visited().end())
                    ctx.fail("unknown field \"" + k.key() + "\"");
            ctx.component.clear();
        }
    }
    if (auto it = spec.find("children"); it != spec.end()) {
        if (!it->is_array()) ctx.fail("\"children\" must be a list");
        const std::string here = ctx.objectPath;
        for (size_t i = 0; i < it->size(); ++i) {
            std::unique_ptr<Object> child =
                buildObject((*it)[i], ctx, here, "children[" + std::to_string(i) + "]");
            child->parent_ = obj.get();
            obj->children_.push_back(std::move(child));
            obj->children_.back()->transform().parentChanged();
        }
    }
    ctx.objectPath = savedPath;
    return obj;
}

void SceneLoader::resolve(LoadContext& ctx, LoadContext* outer) {
    for (auto& p : ctx.pending) {
        RefPath path;
        RefPath::parse(p.path, path);
        Object* target = ctx.resolveObject ? ctx.resolveObject(path.objectPath) : nullptr;
        if (!target && outer) {
            // Not inside the template: the scene (or template) that places it resolves the reference.
            p.where = outer->where() + ", placing " + p.where;
            outer->pending.push_back(std::move(p));
            continue;
        }
        if (!target) throw SceneError(p.where + ": reference \"" + p.path + "\" resolves to nothing");
        const std::string err = p.assign(target, p.typeName);
        if (!err.empty()) throw SceneError(p.where + ": reference \"" + p.path + "\" " + err);
    }
    ctx.pending.clear();
}

} // namespace engine
