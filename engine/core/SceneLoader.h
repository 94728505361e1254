#pragma once
#include "engine/core/Fields.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Object;
class Scene;

// Builds scenes and object trees from JSON.
//
// A scene file: {"objects": [object, ...]}. A template file: {"object": object}.
// An object: {"name": "Player", "tag": "Player", "layer": 0, "active": true,
//             "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y,
//             z], "components": [{"type": "PlayerScript", "field": value, ...}, ...], "children": [object,
//             ...]}
// or {"template": "Templates/Coin.json", ...} to place a template's object here (name, tag, layer, active,
// placement and extra children given beside it override or extend it).
// References are paths resolved once the whole tree is built: "@Root/Child" or "@Root/Child:Type".
class SceneLoader {
public:
    // Reads and parses a JSON file; a missing or unparsable file is a SceneError naming it.
    static nlohmann::json parseFile(const std::filesystem::path& file);

    // A scene that is not live yet (nothing has run); throws SceneError.
    static std::unique_ptr<Scene> loadScene(const std::filesystem::path& file, const std::string& name,
                                            int buildIndex);
    static std::unique_ptr<Scene> buildScene(const nlohmann::json& doc, const std::string& file,
                                             const std::string& name, int buildIndex);

    // A detached object tree from one object description, with its references resolved against the
    // tree itself; throws SceneError.
    static std::unique_ptr<Object> buildTree(const nlohmann::json& spec, const std::string& file);

private:
    // `place` names an object that has no name (yet) in error messages: "objects[2]", "children[0]".
    static std::unique_ptr<Object> buildObject(const nlohmann::json& spec, LoadContext& ctx,
                                               const std::string& parentPath, const std::string& place);
    static void resolve(LoadContext& ctx);
};

} // namespace engine
