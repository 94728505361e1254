#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Fields;

// Base of the character controller's key assets (state keys, mode keys, tags). A key is a name with
// one shared identity per kind: two keys of the same kind and name are the same key, so keys compare
// by identity. The empty key names nothing. Scene files write a key as its name (or null for none).
class MotorKey {
public:
    const std::string& name() const; // "" for the empty key
    int id() const;                  // a number of its own, 0 for the empty key
    explicit operator bool() const { return entry_ != nullptr; }

protected:
    enum class Kind { State, Mode, Tag };
    MotorKey() = default;
    MotorKey(Kind kind, std::string_view name);
    bool same(const MotorKey& other) const { return entry_ == other.entry_; }
    // A key's name as a scene file writes it: a string, or null for none ("" too).
    static std::string readName(Fields& f, const nlohmann::json& j);
    static void writeName(nlohmann::json& j, const MotorKey& key);

private:
    struct Entry;
    const Entry* entry_ = nullptr;
};

} // namespace engine
