#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class SharedMaterial;

// The live instances of each drawn component type of an engine (read through LiveSet<T>), and the
// engine's shared materials (read through SharedMaterial::get).
class RenderLists {
public:
    std::map<std::string, std::shared_ptr<SharedMaterial>, std::less<>> materials;
    std::shared_ptr<const nlohmann::json> materialFile; // the game's material file, once read
    bool materialFileRead = false;

    template <class T> std::vector<T*>& of() {
        auto& slot = lists_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<List<T>>();
        return static_cast<List<T>*>(slot.get())->items;
    }

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <class T> struct List : ListBase { std::vector<T*> items; };
    std::unordered_map<std::type_index, std::unique_ptr<ListBase>> lists_;
};

} // namespace engine
