#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Object;
class Fields;

// An object tree kept as JSON, instantiated on demand (a template file of Assets/Scenes).
class Template {
public:
    // Loads (once) a template file by its path under Assets/Scenes; null with a logged error if it fails.
    static std::shared_ptr<const Template> load(const std::string& path);
    static std::shared_ptr<const Template> fromJson(nlohmann::json object, std::string file);

    Template();
    ~Template();
    const nlohmann::json& spec() const { return *spec_; }
    const std::string& file() const { return file_; }
    const std::string& name() const;

    // A new instance as a child of `parent` keeping its local placement, or as a root of the active scene.
    Object* instantiate(Object* parent = nullptr) const;
    // A new instance at a world position and rotation.
    Object* instantiate(const glm::vec3& position, const glm::quat& rotation, Object* parent = nullptr) const;

private:
    Object* place(Object* parent, const glm::vec3* position, const glm::quat* rotation) const;
    std::unique_ptr<nlohmann::json> spec_;
    std::string file_;
};

// A field that names a template file.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> tpl;
    explicit operator bool() const { return static_cast<bool>(tpl); }
    const Template* operator->() const { return tpl.get(); }
};

void read(Fields& f, const nlohmann::json& j, TemplateRef& v);
void write(nlohmann::json& j, const TemplateRef& v);

} // namespace engine
