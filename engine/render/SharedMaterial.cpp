#include "engine/render/SharedMaterial.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Systems.h"
#include "engine/render/RenderLists.h"
#include "engine/render/TextureLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

void SharedMaterial::fields(Fields& f) {
    f("color", color);
    f("texture", texture);
    if (f.reading() && !texture.empty() && !TextureLibrary::known(texture))
        f.fail("there is no texture named \"" + texture + "\"");
    f("textureOffset", textureOffset);
    f("textureScale", textureScale);
}

std::shared_ptr<SharedMaterial> SharedMaterial::get(const std::string& name) {
    RenderLists& lists = Systems::get<RenderLists>();
    if (auto it = lists.materials.find(name); it != lists.materials.end()) return it->second;
    if (!lists.materialFileRead) {
        // The game's material file, read once: a damaged file is reported and its materials start white.
        lists.materialFileRead = true;
        const std::filesystem::path file = SceneManager::assetsDir() / "Materials.json";
        if (std::filesystem::exists(file)) {
            try {
                auto doc = std::make_shared<nlohmann::json>(SceneLoader::parseFile(file));
                if (!doc->is_object() || !doc->contains("materials") || !(*doc)["materials"].is_object())
                    throw SceneError(file.string() +
                                     ": a material file holds {\"materials\": {name: material}}");
                lists.materialFile = doc;
            } catch (const SceneError& e) {
                Log::error(e.what());
            }
        }
    }
    auto made = std::make_shared<SharedMaterial>();
    made->name = name;
    if (lists.materialFile) {
        const nlohmann::json& all = (*lists.materialFile)["materials"];
        if (auto spec = all.find(name); spec != all.end()) {
            nlohmann::json holder = nlohmann::json::object();
            LoadContext ctx;
            ctx.file = "Materials.json";
            ctx.objectPath = "materials." + name;
            Fields f(Fields::Mode::Read, holder, &ctx);
            try {
                fieldio::readAny(f, *spec, *made);
            } catch (const SceneError& e) {
                Log::error(e.what());
            }
        }
    }
    lists.materials[name] = made;
    return made;
}

// Null means no material; an empty string is refused, not taken as none.
void read(Fields& f, const nlohmann::json& j, MaterialRef& v) {
    if (j.is_null()) {
        v.material.reset();
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) f.fail("expected a material name, found " + j.dump());
    v.material = SharedMaterial::get(j.get<std::string>());
}

// Changes made to the material while the game runs are not written, only its name or null.
void write(nlohmann::json& j, const MaterialRef& v) {
    j = v.material ? nlohmann::json(v.material->name) : nlohmann::json(nullptr);
}

} // namespace engine
