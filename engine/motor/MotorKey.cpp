#include "engine/motor/MotorKey.h"

#include "engine/core/Fields.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

struct MotorKey::Entry {
    std::string name;
    int id = 0;
};

namespace {
const std::string kNoName;
} // namespace

MotorKey::MotorKey(Kind kind, std::string_view name) {
    if (name.empty()) return;
    // Keys are made on the main thread (scene loading, game code) and never freed: a key names the same
    // thing for the whole run.
    static std::map<std::pair<Kind, std::string>, std::unique_ptr<Entry>, std::less<>> table;
    auto& slot = table[{kind, std::string(name)}];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->name = std::string(name);
        slot->id = static_cast<int>(table.size());
    }
    entry_ = slot.get();
}

const std::string& MotorKey::name() const {
    return entry_ ? entry_->name : kNoName;
}

int MotorKey::id() const {
    return entry_ ? entry_->id : 0;
}

std::string MotorKey::readName(Fields& f, const nlohmann::json& j) {
    if (j.is_null()) return {};
    if (!j.is_string()) f.fail("expected a key name (a string) or null, found " + j.dump());
    return j.get<std::string>();
}

void MotorKey::writeName(nlohmann::json& j, const MotorKey& key) {
    j = key ? nlohmann::json(key.name()) : nlohmann::json(nullptr);
}

} // namespace engine
