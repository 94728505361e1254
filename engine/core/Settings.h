#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

// The game's lasting settings: one process-wide store of int, float and string values under
// case-sensitive keys, kept in an SQLite file in the data folder.
//
// - A key holds one value of one type; a write of another type replaces it.
// - A getter of another type than the stored one returns its default, as for a missing key
//   (no conversion: an int read never sees a float or a string).
// - Reads come from memory: the file is read once, when the store opens, so a read costs no file
//   access. (Another process's changes to the same file are not seen.)
// - Every write is committed to the file at once and durable (WAL journal, synchronous=FULL) before
//   it returns; writing the value a key already holds touches nothing. A write that cannot be
//   committed is logged and holds for this run only.
// - Writes that belong together (a price and the item it buys) are made inside one Transaction: the
//   file gets all of them or none, however the process ends.
// - A store file that the database reports as damaged (not a database, corrupt, failing its
//   integrity check, or not our table) is moved aside to "<file>.damaged-<timestamp>" (with its
//   -wal and -shm files), an error is logged, and a new empty store is started.
// - A read that the drive fails (an I/O error) is not damage, even when the integrity check reports
//   the pages it could not read: the file is left as it is, read again if it can be, and the store
//   runs in memory from what was read, saying so in the log.
// - A store file that is sound but cannot be written (read-only, no space, an I/O error, something
//   that is not a file where its journal goes) is left untouched: its values are read, the store runs
//   in memory from them, and the log says that progress of this run will not be saved. So it does
//   when no file can be started at all (then from nothing), or when the store's place holds anything
//   but a regular file.
// - Getters and setters open the default store (dataDir()/settings.db) if nothing is open.
//
// Main thread only. A forked child must open its own store (close() before forking).
class Settings {
public:
    // Opens (or creates) the store at `file`, closing the current one. Returns false when the
    // store runs in memory (nothing of this run will be saved).
    static bool open(const std::filesystem::path& file);
    static void openDefault();
    static void close();
    static bool isOpen();
    // The file of the open store (empty when closed, ":memory:" when it runs in memory).
    static std::filesystem::path file();

    // $XDG_DATA_HOME/parkour or ~/.local/share/parkour unless set; created if missing.
    static std::filesystem::path dataDir();
    // Takes effect at the next open; an empty path restores the default.
    static void setDataDir(const std::filesystem::path& dir);

    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.f);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setInt(std::string_view key, int value);
    // NaN cannot be stored: it is refused with a warning and the key keeps its value.
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // Every write is already durable: nothing to flush.
    static void save();

    // While it lives, the changes made (by any code) reach the file together: they are committed in
    // one transaction when the outermost Transaction ends, durable when its destructor returns, or,
    // when that commit fails (logged), none of them is saved and they hold for this run only. Reads
    // see each change at once. A Transaction that changes nothing touches no file.
    //   { Settings::Transaction purchase; profile.addCoins(-price); Settings::setString(key, "Purchased"); }
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        SettingsStore& store_;
    };

    // Every key with its typed value (int as JSON integer, float as JSON number, string as JSON
    // string), for state dumps.
    static nlohmann::json all();
};

} // namespace engine
