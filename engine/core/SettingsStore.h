#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings of an engine (read through Settings): every stored value in memory, and the open
// settings file with its prepared statements, which every change is committed to at once.
class SettingsStore {
public:
    // A stored value as the file holds it: an integer, a real or a text.
    using Value = std::variant<int, double, std::string>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using Keys = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() { close(); }

    void close();

    // Something is open: a file, or values kept in memory only (then db is null).
    bool open = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
    Values values;
    // Keys whose last change could not be committed: the file may differ from `values` there.
    Keys unsaved;
    // The open Settings::Transaction: how deeply nested, whether the file's transaction has begun (at
    // its first change) or failed, and the keys changed in it, settled when the outermost one ends.
    int transactionDepth = 0;
    bool transactionBegun = false;
    bool transactionFailed = false;
    Keys pending;
    std::filesystem::path file;
    std::filesystem::path dataDirOverride;
};

} // namespace engine
