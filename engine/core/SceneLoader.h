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
// or {"template": "Templates/Coin.json", ...} to place a template's object here (name, tag, layer, active and
// placement given beside it replace the template's, components and children are added), with
// "overrides": [{"path": "Hud/Level", "active": false, "components": [{"type": "Image", "color": "#FFF"}],
// "children": [...]}, ...] changing objects inside it: the path below the template's object (none for that
// object itself), tag, layer, active flag and placement set, component fields set on its component of
// that type, children added.
// References are paths resolved once the whole tree is built: "@Root/Child" or "@Root/Child:Type". In a
// template, a reference resolves against the template's own object first ("@Coin/Shine" in a template
// whose object is "Coin", however the placed copy is named); one that names nothing there resolves in
// the scene that places the template, as if written in it.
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
    // tree itself; those it does not hold go to `outer` (the scene or template placing it) to resolve
    // there, or without one are an error. Throws SceneError.
    static std::unique_ptr<Object> buildTree(const nlohmann::json& spec, const std::string& file,
                                             LoadContext* outer = nullptr);

private:
    // `place` names an object that has no name (yet) in error messages: "objects[2]", "children[0]".
    static std::unique_ptr<Object> buildObject(const nlohmann::json& spec, LoadContext& ctx,
                                               const std::string& parentPath, const std::string& place);
    static void resolve(LoadContext& ctx, LoadContext* outer = nullptr);
};

} // namespace engine
