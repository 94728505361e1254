#include "engine/core/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Bump together with a migration when the table changes.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) IN "
    "('integer', 'real', 'text') AND (typeof(value) <> 'integer' OR value BETWEEN -2147483648 AND "
    "2147483647))) WITHOUT ROWID";

using Store = SettingsStore;

Store& store() {
    return Engine::current().settings();
}

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Why a file could not be used; `damaged` is false when the file is not at fault (busy, no memory).
struct Failure {
    std::string reason;
    bool damaged = true;
};

Failure failure(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    bool damaged = primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM;
    return {lastError(db), damaged};
}

// Runs a statement that yields at most one value and returns it as text ("" when no row).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    out.clear();
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (auto* text = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(text);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// Opens `file` as a store, creating the table in a new or empty file. On failure nothing is left open.
std::optional<Failure> openStore(const fs::path& file, Store& s) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](std::optional<Failure> f = std::nullopt) {
        if (!f) f = failure(db, rc);
        sqlite3_close(db);
        return f;
    };
    if (rc != SQLITE_OK) return fail();
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed its checks, closing it must not delete its -wal file: a damaged
    // store is moved aside whole.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure{"the file is read-only"});

    std::string text;
    if ((rc = queryText(db, "PRAGMA quick_check", text)) != SQLITE_OK) return fail();
    if (text != "ok") {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return fail(Failure{"integrity check failed: " + text});
    }
    if ((rc = queryText(db, "SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK) return fail();
    const bool fresh = text == "0";
    if (!fresh) {
        if ((rc = queryText(db, "PRAGMA user_version", text)) != SQLITE_OK) return fail();
        std::string table;
        if ((rc = queryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                            table)) != SQLITE_OK)
            return fail();
        if (text != std::to_string(kSchemaVersion) || table != kCreateTable)
            return fail(Failure{"not a settings store of this game (wrong schema)"});
    }

    if ((rc = queryText(db, "PRAGMA journal_mode = WAL", text)) != SQLITE_OK) return fail();
    if (text != "wal" && text != "memory")
        Log::warning("Settings: " + file.string() + " cannot use a WAL journal (" + text +
                     " is used); writes stay durable but slower");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail();
    if (fresh) {
        std::string create = std::string("BEGIN; ") + kCreateTable +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail();
    }

    persistWal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    s.db = db;
    s.file = file;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.get, "SELECT value FROM settings WHERE key = ?1"},
        {&s.put, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
        {&s.del, "DELETE FROM settings WHERE key = ?1"},
        {&s.clear, "DELETE FROM settings"},
        {&s.all, "SELECT key, value FROM settings ORDER BY key"},
    };
    for (auto [st, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr)) != SQLITE_OK) {
            Failure f = failure(db, rc);
            s.close();
            return f;
        }
    }
    return std::nullopt;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Moves `file` and its -wal and -shm files to a free "<file>.damaged-<timestamp>" name.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    fs::path target = file.string() + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n)
        target = file.string() + ".damaged-" + timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
        if (ec) Log::error("Settings: could not move " + side.string() + " aside: " + ec.message());
    }
    return target;
}

bool openInMemory(Store& s, const std::string& why) {
    Log::error("Settings: " + why + "; settings of this run are kept in memory only and will be lost");
    if (auto f = openStore(":memory:", s))
        Log::error("Settings: cannot start an in-memory store: " + f->reason);
    return false;
}

// The open store, opening the default one first if nothing is open.
Store& current() {
    Store& s = store();
    if (!s.db) Settings::openDefault();
    return s;
}

void reportError(const char* what, std::string_view key) {
    Store& s = store();
    Log::error(std::string("Settings: cannot ") + what + " \"" + std::string(key) + "\" in " +
               s.file.string() + ": " + lastError(s.db));
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Steps a statement that changes the store, then resets it.
void change(sqlite3_stmt* st, const char* what, std::string_view key) {
    if (!st) return;
    if (sqlite3_step(st) != SQLITE_DONE) reportError(what, key);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// Reads the value under `key` with `read` if it has SQLite type `type`; `def` otherwise.
template <class T, class Read> T readValue(std::string_view key, int type, T def, Read read) {
    sqlite3_stmt* st = current().get;
    if (!st) return def;
    bindKey(st, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) == type)
        def = read(st);
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        reportError("read", key);
    sqlite3_reset(st);
    return def;
}

std::string columnText(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// The float as the JSON number that prints shortest (0.1f dumps as 0.1, not 0.10000000149011612).
nlohmann::json floatJson(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}

} // namespace

void SettingsStore::close() {
    for (sqlite3_stmt* s : {get, put, del, clear, all})
        sqlite3_finalize(s);
    sqlite3_close(db);
    db = nullptr;
    get = put = del = clear = all = nullptr;
    file.clear();
}

bool Settings::open(const fs::path& file) {
    Store& s = store();
    s.close();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    auto problem = openStore(file, s);
    if (!problem) return true;
    const std::string name = file.string();
    if (!problem->damaged || !fs::exists(file, ec))
        return openInMemory(s, "cannot open the store " + name + " (" + problem->reason + ")");

    std::string moveError;
    auto moved = moveAside(file, moveError);
    if (!moved)
        return openInMemory(s, "the store " + name + " cannot be used (" + problem->reason +
                                   ") and could not be moved aside (" + moveError + ")");
    Log::error("Settings: the store " + name + " cannot be used (" + problem->reason + "); moved it to " +
               moved->string() + " and started a new empty store");
    if (auto again = openStore(file, s))
        return openInMemory(s, "cannot start a new store at " + name + " (" + again->reason + ")");
    return true;
}

void Settings::openDefault() {
    open(dataDir() / "settings.db");
}

void Settings::close() {
    store().close();
}

bool Settings::isOpen() {
    return store().db != nullptr;
}

fs::path Settings::file() {
    return store().file;
}

fs::path Settings::dataDir() {
    fs::path dir = store().dataDirOverride;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : ".";
        }
        // Relative values of XDG_DATA_HOME are invalid and ignored.
        fs::path base = xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : fs::path(home) / ".local/share";
        dir = base / "parkour";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::error("Settings: cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

void Settings::setDataDir(const fs::path& dir) {
    store().dataDirOverride = dir;
}

int Settings::getInt(std::string_view key, int def) {
    return readValue(key, SQLITE_INTEGER, def, [](sqlite3_stmt* st) { return sqlite3_column_int(st, 0); });
}

float Settings::getFloat(std::string_view key, float def) {
    return readValue(key, SQLITE_FLOAT, def,
                     [](sqlite3_stmt* st) { return static_cast<float>(sqlite3_column_double(st, 0)); });
}

std::string Settings::getString(std::string_view key, std::string_view def) {
    return readValue(key, SQLITE_TEXT, std::string(def), [](sqlite3_stmt* st) { return columnText(st, 0); });
}

void Settings::setInt(std::string_view key, int value) {
    sqlite3_stmt* st = current().put;
    if (!st) return;
    bindKey(st, key);
    sqlite3_bind_int(st, 2, value);
    change(st, "write", key);
}

void Settings::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::warning("Settings: NaN cannot be stored under \"" + std::string(key) +
                     "\"; the key is unchanged");
        return;
    }
    sqlite3_stmt* st = current().put;
    if (!st) return;
    bindKey(st, key);
    sqlite3_bind_double(st, 2, value);
    change(st, "write", key);
}

void Settings::setString(std::string_view key, std::string_view value) {
    sqlite3_stmt* st = current().put;
    if (!st) return;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    change(st, "write", key);
}

bool Settings::hasKey(std::string_view key) {
    sqlite3_stmt* st = current().get;
    if (!st) return false;
    bindKey(st, key);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportError("read", key);
    sqlite3_reset(st);
    return rc == SQLITE_ROW;
}

void Settings::deleteKey(std::string_view key) {
    sqlite3_stmt* st = current().del;
    if (!st) return;
    bindKey(st, key);
    change(st, "delete", key);
}

void Settings::deleteAll() {
    change(current().clear, "delete", "every key");
}

void Settings::save() {}

nlohmann::json Settings::all() {
    nlohmann::json out = nlohmann::json::object();
    sqlite3_stmt* st = current().all;
    if (!st) return out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnText(st, 0);
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER:
            out[key] = sqlite3_column_int(st, 1);
            break;
        case SQLITE_FLOAT:
            out[key] = floatJson(static_cast<float>(sqlite3_column_double(st, 1)));
            break;
        default:
            out[key] = columnText(st, 1);
            break;
        }
    }
    if (rc != SQLITE_DONE) reportError("read", "every key");
    sqlite3_reset(st);
    return out;
}

} // namespace engine
