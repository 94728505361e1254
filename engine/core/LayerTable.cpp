#include "engine/core/LayerTable.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Systems.h"

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {
bool validLayer(int layer) {
    return layer >= 0 && layer < LayerTable::kLayers;
}
} // namespace

LayerTable::LayerTable() {
    reset();
}

LayerTable& LayerTable::current() {
    LayerTable& t = Systems::get<LayerTable>();
    try {
        t.load(SceneManager::scenesDir());
    } catch (const SceneError& e) {
        Log::error(e.what());
    }
    return t;
}

// Clears all names before setting the built-in ones, lets every pair collide, and raises revision_
// because the masks changed.
void LayerTable::reset() {
    for (auto& n : names_)
        n.clear();
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    masks_.fill(0xffffffffu);
    ++revision_;
}

void LayerTable::load(const std::filesystem::path& scenesDir) {
    const std::filesystem::path file = scenesDir / "Layers.json";
    // current() calls this every time, so a path already handled must return at once.
    if (loaded_ && loadedFrom_ == file) return;
    // Set before the file is parsed, so a broken or missing file is not tried again, and its error
    // not logged again, on every later call.
    loaded_ = true;
    loadedFrom_ = file;
    reset();
    std::error_code ec;
    // A missing file is no error: the defaults from reset() stay. The error_code form keeps
    // exists() from throwing.
    if (!std::filesystem::exists(file, ec)) return;
    const json doc = SceneLoader::parseFile(file);
    const std::string where = file.string() + ": ";
    auto fail = [&](const std::string& what) {
        // Drops whatever was applied so far, so an error never leaves a half-loaded table.
        reset();
        throw SceneError(where + what);
    };
    if (!doc.is_object()) fail("a layers file holds {\"layers\": {...}, \"ignoreCollisions\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignoreCollisions") fail("unknown key \"" + it.key() + "\"");
    // Names come before the collision pairs, because the pairs may use names defined here. They
    // are laid over the defaults, so layers not listed keep their built-in names.
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_object()) fail("\"layers\" maps layer numbers to names: {\"8\": \"Ground\"}");
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            size_t used = 0;
            int layer = -1;
            try {
                layer = std::stoi(it.key(), &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole key must be a number: "8x" uses 1 of 2 characters and fails. An empty key
            // passes the length test with 0, but is caught because `layer` is still -1.
            if (used != it.key().size() || !validLayer(layer))
                fail("layer \"" + it.key() + "\" is not a number from 0 to 31");
            if (!it->is_string()) fail("layer " + it.key() + ": the name must be a string");
            names_[static_cast<size_t>(layer)] = it->get<std::string>();
        }
        // Names must be unique for find() to be unambiguous. Defaults count too: {"8": "Water"}
        // clashes with layer 4 unless that one is renamed. Empty names may repeat.
        for (int a = 0; a < kLayers; ++a)
            for (int b = a + 1; b < kLayers; ++b)
                if (!names_[a].empty() && names_[a] == names_[b])
                    fail("layers " + std::to_string(a) + " and " + std::to_string(b) + " are both named \"" +
                         names_[a] + "\"");
    }
    if (auto pairs = doc.find("ignoreCollisions"); pairs != doc.end()) {
        if (!pairs->is_array()) fail("\"ignoreCollisions\" is a list of layer pairs: [[\"A\", \"B\"], ...]");
        auto layerOf = [&](const json& j) {
            if (j.is_number_integer() && validLayer(j.get<int>())) return j.get<int>();
            if (j.is_string()) {
                const int l = find(j.get<std::string>());
                if (l >= 0) return l;
                fail("\"ignoreCollisions\" names the unknown layer \"" + j.get<std::string>() + "\"");
            }
            fail("\"ignoreCollisions\": " + j.dump() + " is neither a layer name nor a number from 0 to 31");
            // Not reached, as fail throws; the lambda needs a return value on this path.
            return -1;
        };
        for (const json& p : *pairs) {
            if (!p.is_array() || p.size() != 2) fail("\"ignoreCollisions\": " + p.dump() + " is not a pair");
            setCollides(layerOf(p[0]), layerOf(p[1]), false);
        }
    }
}

// The empty check matters because unnamed layers hold empty strings, and the first of those would
// otherwise match.
int LayerTable::find(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayers; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// Returns a reference, so an invalid layer needs the static empty string to refer to.
const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    return validLayer(layer) ? names_[static_cast<size_t>(layer)] : none;
}

void LayerTable::setName(int layer, std::string name) {
    if (validLayer(layer)) names_[static_cast<size_t>(layer)] = std::move(name);
}

// One row is enough to look at, since setCollides keeps both in step. An invalid layer collides
// with nothing.
bool LayerTable::collides(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (masks_[static_cast<size_t>(a)] >> b) & 1u;
}

// For layers 8 and 9, clearing removes bit 9 from the mask of 8 and bit 8 from the mask of 9. Both
// may be the same layer, which controls whether it collides with itself. Invalid layers change
// nothing, not even revision_.
void LayerTable::setCollides(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto& ma = masks_[static_cast<size_t>(a)];
    auto& mb = masks_[static_cast<size_t>(b)];
    if (collide) {
        ma |= 1u << b;
        mb |= 1u << a;
    } else {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
    ++revision_;
}

uint32_t LayerTable::collisionMask(int layer) const {
    return validLayer(layer) ? masks_[static_cast<size_t>(layer)] : 0u;
}

} // namespace engine
