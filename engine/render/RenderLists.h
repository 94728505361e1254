#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// The live instances of each drawn component type of an engine (read through LiveSet<T>).
class RenderLists {
public:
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
