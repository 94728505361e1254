#pragma once
#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The open settings file of an engine and its prepared statements (read through Settings).
class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() { close(); }

    void close();

    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* all = nullptr;
    std::filesystem::path file;
    std::filesystem::path dataDirOverride;
};

} // namespace engine
