#include "engine/core/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Systems.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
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
using Value = SettingsStore::Value;
using Values = SettingsStore::Values;

Store& store() {
    return Systems::get<SettingsStore>();
}

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Why a file could not be used. Only what the database itself reports as broken (not a database,
// corrupt, a failed integrity check, a schema that is not ours) makes a file damaged; anything else
// (read-only, no space, busy, a folder where its journal goes) is not the file's fault, and neither
// is a read that the drive failed (`unreadable`): what the file holds is unknown, not damaged.
struct Failure {
    std::string reason;
    bool damaged = false;
    bool unreadable = false;
};

// A read the drive failed (the file layer reports an EIO of a read as SQLITE_IOERR_CORRUPTFS).
bool isReadError(int extendedCode) {
    return extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ ||
           extendedCode == SQLITE_IOERR_CORRUPTFS;
}

Failure failure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    return {lastError(db), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT,
            isReadError(rc) || isReadError(extended)};
}

// The integrity check reports a page it could not read as "unable to get the page. error code=N"; when
// N is a read error, the rest of its verdict says nothing about the file either.
bool checkHitReadError(const std::string& report) {
    constexpr std::string_view marker = "error code=";
    for (size_t at = report.find(marker); at != std::string::npos; at = report.find(marker, at + 1)) {
        int code = 0;
        const char* first = report.data() + at + marker.size();
        if (std::from_chars(first, report.data() + report.size(), code).ec == std::errc() &&
            isReadError(code))
            return true;
    }
    return false;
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

std::string columnText(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Checks an open file and reads every value of it. `fresh` tells an empty file (no table yet).
std::optional<Failure> inspect(sqlite3* db, Values& values, bool& fresh) {
    std::string text;
    int rc;
    if ((rc = queryText(db, "PRAGMA quick_check", text)) != SQLITE_OK) return failure(db, rc);
    if (text != "ok") {
        const bool readError = checkHitReadError(text);
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (readError) return Failure{"the drive failed a read: " + text, false, true};
        return Failure{"integrity check failed: " + text, true};
    }
    if ((rc = queryText(db, "SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK) return failure(db, rc);
    fresh = text == "0";
    values.clear();
    if (fresh) return std::nullopt;
    std::string table;
    if ((rc = queryText(db, "PRAGMA user_version", text)) != SQLITE_OK ||
        (rc = queryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                        table)) != SQLITE_OK)
        return failure(db, rc);
    if (text != std::to_string(kSchemaVersion) || table != kCreateTable)
        return Failure{"not a settings store of this game (wrong schema)", true};

    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr)) != SQLITE_OK)
        return failure(db, rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnText(st, 0);
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER:
            values.emplace(std::move(key), sqlite3_column_int(st, 1));
            break;
        case SQLITE_FLOAT:
            values.emplace(std::move(key), sqlite3_column_double(st, 1));
            break;
        default: // the table admits nothing else
            values.emplace(std::move(key), columnText(st, 1));
            break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        values.clear();
        return failure(db, rc);
    }
    return std::nullopt;
}

// Opens `file` as the store of this run: checked, its values read, ready for writes (the table made
// in a new or empty file). On failure nothing is left open.
std::optional<Failure> openStore(const fs::path& file, Store& s) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Failure f) {
        sqlite3_close(db);
        return f;
    };
    if (rc != SQLITE_OK) return fail(failure(db, rc));
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed its checks, closing it must not delete its -wal file: a damaged
    // store is moved aside whole.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure{"the file is read-only"});

    Values values;
    bool fresh = false;
    if (auto f = inspect(db, values, fresh)) return fail(*f);
    std::string text;
    if ((rc = queryText(db, "PRAGMA journal_mode = WAL", text)) != SQLITE_OK) return fail(failure(db, rc));
    if (text != "wal")
        Log::warning("Settings: " + file.string() + " cannot use a WAL journal (" + text +
                     " is used); writes stay durable but slower");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(failure(db, rc));
    if (fresh) {
        std::string create = std::string("BEGIN; ") + kCreateTable +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            Failure f = failure(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(f);
        }
    }

    persistWal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    s.db = db;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.put, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
        {&s.del, "DELETE FROM settings WHERE key = ?1"},
        {&s.clear, "DELETE FROM settings"},
    };
    for (auto [st, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr)) != SQLITE_OK) {
            Failure f = failure(db, rc);
            s.close();
            return f;
        }
    }
    s.open = true;
    s.file = file;
    s.values = std::move(values);
    return std::nullopt;
}

// "file:" URI of a path, for URI parameters.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Reads the values of a file that cannot be written, without writing anything: read-only (with its
// journal), or, when even that fails, as a file that cannot change (its main file alone).
std::optional<Failure> readOnly(const fs::path& file, bool withJournal, Values& values) {
    const std::string name = withJournal ? file.string() : fileUri(file) + "?immutable=1";
    const int flags = SQLITE_OPEN_READONLY | (withJournal ? 0 : SQLITE_OPEN_URI);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::optional<Failure> f;
    bool fresh = false;
    if (rc != SQLITE_OK)
        f = failure(db, rc);
    else
        f = inspect(db, values, fresh);
    sqlite3_close(db);
    return f;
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
    std::error_code ec;
    fs::path target = file.string() + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
        target = file.string() + ".damaged-" + timestamp() + "-" + std::to_string(n);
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

// Runs the store in memory from `values` on: read as usual, but nothing is saved.
bool inMemory(Store& s, const std::string& why, Values values = {}) {
    const size_t count = values.size();
    Log::error("Settings: " + why + "; " +
               (count ? "its " + std::to_string(count) + " values are read, but " : std::string()) +
               "progress of this run will NOT be saved (settings are kept in memory only)");
    s.open = true;
    s.file = ":memory:";
    s.values = std::move(values);
    return false;
}

// A damaged store is moved aside and a new one started in its place.
bool replaceDamaged(Store& s, const fs::path& file, const std::string& reason) {
    const std::string name = file.string();
    std::string moveError;
    auto moved = moveAside(file, moveError);
    if (!moved)
        return inMemory(s, "the store " + name + " cannot be used (" + reason +
                               ") and could not be moved aside (" + moveError + ")");
    Log::error("Settings: the store " + name + " cannot be used (" + reason + "); moved it to " +
               moved->string() + " and started a new empty store");
    if (auto again = openStore(file, s))
        return inMemory(s, "cannot start a new store at " + name + " (" + again->reason + ")");
    return true;
}

// The open store, opening the default one first if nothing is open.
Store& current() {
    Store& s = store();
    if (!s.open) Settings::openDefault();
    return s;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Marks whether the file now holds what memory holds for `key`.
void markSaved(Store& s, std::string_view key, bool saved) {
    if (saved) {
        if (auto it = s.unsaved.find(key); it != s.unsaved.end()) s.unsaved.erase(it);
    } else {
        s.unsaved.emplace(key);
    }
}

// Gives up the open transaction after a failure: what it changed holds for this run only.
void failTransaction(Store& s, const std::string& what) {
    Log::error("Settings: cannot " + what + " in " + s.file.string() + " (" + lastError(s.db) +
               "); it and every change made together with it hold for this run but are NOT saved");
    if (s.transactionBegun && !sqlite3_get_autocommit(s.db))
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    s.transactionBegun = false;
    s.transactionFailed = true;
}

// Runs one prepared change. Outside a transaction it is committed at once; inside one, the file's
// transaction begins with its first change and the change waits for the commit. False (reported)
// when the change could not be made.
bool step(Store& s, sqlite3_stmt* st, const char* what, std::string_view key) {
    const bool batched = s.transactionDepth > 0;
    const auto change = [&] { return std::string(what) + " \"" + std::string(key) + "\""; };
    if (batched && !s.transactionBegun && !s.transactionFailed) {
        if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            s.transactionBegun = true;
        else
            failTransaction(s, change());
    }
    bool done = false;
    if (!batched || s.transactionBegun) {
        done = sqlite3_step(st) == SQLITE_DONE;
        if (!done && batched)
            failTransaction(s, change());
        else if (!done)
            Log::error("Settings: cannot " + change() + " in " + s.file.string() + " (" + lastError(s.db) +
                       "); the change holds for this run but is NOT saved");
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
}

// Records what a change did to the file for `key`: outside a transaction at once; inside one when
// the transaction ends.
void record(Store& s, std::string_view key, bool done) {
    if (s.transactionDepth > 0)
        s.pending.emplace(key);
    else
        markSaved(s, key, done);
}

// Ends a transaction; the outermost commits every change made in it, durable on return.
void endTransaction(Store& s) {
    if (s.transactionDepth == 0 || --s.transactionDepth > 0) return;
    bool saved = !s.transactionFailed;
    if (s.transactionBegun) {
        saved = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!saved) failTransaction(s, "save " + std::to_string(s.pending.size()) + " changes together");
    }
    if (s.db)
        for (const std::string& key : s.pending)
            markSaved(s, key, saved);
    s.pending.clear();
    s.transactionBegun = s.transactionFailed = false;
}

// Equal values of one type; reals bit for bit (-0 is not 0).
bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* d = std::get_if<double>(&a))
        return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(b));
    return a == b;
}

// Stores `value` under `key`: committed to the file at once, then kept in memory. Writing the value a
// key already holds (and has saved) changes nothing and touches nothing.
void write(std::string_view key, Value value) {
    Store& s = current();
    auto it = s.values.find(key);
    const bool savedHere = !s.db || !s.unsaved.contains(key);
    if (it != s.values.end() && same(it->second, value) && savedHere) return;
    if (s.db) {
        bindKey(s.put, key);
        if (auto* i = std::get_if<int>(&value))
            sqlite3_bind_int(s.put, 2, *i);
        else if (auto* d = std::get_if<double>(&value))
            sqlite3_bind_double(s.put, 2, *d);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s.put, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        record(s, key, step(s, s.put, "save", key));
    }
    if (it != s.values.end())
        it->second = std::move(value);
    else
        s.values.emplace(std::string(key), std::move(value));
}

// The value under `key` if it has type T.
template <class T> const T* find(std::string_view key) {
    const Values& values = current().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// A stored real as a float: beyond the float range it is an infinity.
float toFloat(double value) {
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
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
    if (transactionDepth > 0) { // what an open transaction changed is not dropped with the file
        transactionDepth = 1;
        endTransaction(*this);
    }
    for (sqlite3_stmt* s : {put, del, clear})
        sqlite3_finalize(s);
    sqlite3_close(db);
    db = nullptr;
    put = del = clear = nullptr;
    open = false;
    values.clear();
    unsaved.clear();
    file.clear();
}

bool Settings::open(const fs::path& file) {
    Store& s = store();
    s.close();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const std::string name = file.string();

    // Only regular files are opened: anything else in their place (a named pipe would block the
    // start for good) is left alone.
    if (std::string kind = RegularFile::notRegular(file); !kind.empty())
        return inMemory(s, "the store " + name + " is " + kind + ", not a file");
    std::string side;
    for (const char* suffix : {"-wal", "-shm"})
        if (std::string kind = RegularFile::notRegular(name + suffix); !kind.empty() && side.empty())
            side = name + suffix + " is " + kind + ", not a file";

    Failure problem{side};
    if (side.empty()) {
        auto f = openStore(file, s);
        if (!f) return true;
        if (f->damaged) return replaceDamaged(s, file, f->reason);
        problem = *f;
    }
    if (!fs::exists(file, ec))
        return inMemory(s, "cannot start the store " + name + " (" + problem.reason + ")");

    // The file is not at fault: it stays as it is, and what it holds is read. A journal left by an
    // earlier run holds changes of its own and is read with the file; without one the main file is
    // the whole store, read touching nothing beside it.
    Values values;
    const bool journal = fs::is_regular_file(name + "-wal", ec);
    std::optional<Failure> f;
    bool read = false;
    if (journal && side.empty()) {
        f = readOnly(file, true, values);
        if (f && f->damaged) return replaceDamaged(s, file, f->reason);
        read = !f;
    }
    if (!read) {
        f = readOnly(file, false, values);
        if (f && f->damaged && !journal) return replaceDamaged(s, file, f->reason);
    }
    const std::string why = problem.unreadable
                                ? "reading the store " + name + " failed (" + problem.reason +
                                      "); a read error is not damage, so the file is kept as it is"
                                : "the store " + name + " cannot be written (" + problem.reason + ")";
    if (f)
        return inMemory(s, why + (problem.unreadable ? ", but it cannot be read (" : " nor read (") +
                               f->reason + ")");
    return inMemory(s, why, std::move(values));
}

void Settings::openDefault() {
    open(dataDir() / "settings.db");
}

void Settings::close() {
    store().close();
}

bool Settings::isOpen() {
    return store().open;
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
    const int* v = find<int>(key);
    return v ? *v : def;
}

float Settings::getFloat(std::string_view key, float def) {
    const double* v = find<double>(key);
    return v ? toFloat(*v) : def;
}

std::string Settings::getString(std::string_view key, std::string_view def) {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(def);
}

void Settings::setInt(std::string_view key, int value) {
    write(key, value);
}

void Settings::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::warning("Settings: NaN cannot be stored under \"" + std::string(key) +
                     "\"; the key is unchanged");
        return;
    }
    write(key, static_cast<double>(value));
}

void Settings::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

bool Settings::hasKey(std::string_view key) {
    return current().values.contains(key);
}

void Settings::deleteKey(std::string_view key) {
    Store& s = current();
    auto it = s.values.find(key);
    if (it == s.values.end() && (!s.db || !s.unsaved.contains(key))) return;
    if (s.db) {
        bindKey(s.del, key);
        record(s, key, step(s, s.del, "delete", key));
    }
    if (it != s.values.end()) s.values.erase(it);
}

void Settings::deleteAll() {
    Store& s = current();
    if (s.db) {
        const bool done = step(s, s.clear, "delete", "every key");
        if (s.transactionDepth > 0) {
            s.pending.insert(s.unsaved.begin(), s.unsaved.end());
            for (const auto& [key, value] : s.values)
                s.pending.insert(key);
        } else if (done) {
            s.unsaved.clear();
        } else {
            for (const auto& [key, value] : s.values)
                s.unsaved.insert(key);
        }
    }
    s.values.clear();
}

void Settings::save() {}

Settings::Transaction::Transaction() : store_(current()) {
    if (store_.transactionDepth++ == 0) {
        store_.transactionBegun = store_.transactionFailed = false;
        store_.pending.clear();
    }
}

Settings::Transaction::~Transaction() {
    endTransaction(store_);
}

nlohmann::json Settings::all() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : current().values) {
        if (auto* i = std::get_if<int>(&value))
            out[key] = *i;
        else if (auto* d = std::get_if<double>(&value))
            out[key] = floatJson(toFloat(*d));
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

} // namespace engine
