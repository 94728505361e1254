#include "CountingVfs.h"
#include "FileModesBind.h"
#include "MainMenuFixture.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;
using engine::Log;
using engine::Settings;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening with both in and out keeps the existing content, so bytes can be laid over part of a
// file at an offset. That mode fails on a missing file, and the second open then creates it.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out << bytes;
}

// Lists the main files only: side files moved along with a store share the prefix, and counting
// them would make one damaged store look like several.
std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (auto name = entry.path().filename().string();
            name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

// Each test gets its own data folder and store file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "parkour-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "settings.db";
        Settings::close();
        Settings::setDataDir(dir);
    }
    void TearDown() override {
        Settings::close();
        Settings::setDataDir({});
        fs::remove_all(dir);
    }
    // Runs `child` in a process of its own that is killed by SIGKILL right after it. The engine and its
    // worker threads go before the fork (a fork copies the locks other threads hold, not the threads),
    // the child starts an engine of its own, and a new one is started here afterwards.
    void inKilledChild(const std::function<void()>& child) {
        Settings::close();
        engine_.reset();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::Engine own;
            child();
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        engine_.emplace();
        Settings::setDataDir(dir);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    std::optional<engine::Engine> engine_{std::in_place};
    fs::path dir;
    fs::path file;
};

using Value = std::variant<int, float, std::string>;

struct RoundTrip {
    const char* key;
    Value value;
};
// The indexes follow the order of the types in Value. The result goes into test names, where a key
// with quotes or spaces would not be allowed; the case's index is added to keep names unique, as
// in Int0 or Float4.
std::string kindName(const Value& v) {
    return v.index() == 0 ? "Int" : v.index() == 1 ? "Float" : "String";
}
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.key << " = " << testing::PrintToString(c.value);
}

class SettingsRoundTrip : public SettingsTest, public ::testing::WithParamInterface<RoundTrip> {};

// A value reads back with its own type after a write and after a reopen, the other getters give
// their defaults, and the dump shows it with its JSON type.
TEST_P(SettingsRoundTrip, KeepsValueAndType) {
    const auto& [key, value] = GetParam();
    ASSERT_TRUE(Settings::open(file));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Only the setter for the held type is compiled into each instance, so no value is
            // converted on its way in.
            if constexpr (std::is_same_v<T, int>) Settings::setInt(key, v);
            if constexpr (std::is_same_v<T, float>) Settings::setFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) Settings::setString(key, v);
        },
        value);

    // The first pass reads what the running store holds; the reopen at its end makes the second
    // pass read what the file holds.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after the write" : "after a reopen");
        EXPECT_TRUE(Settings::hasKey(key));
        if (auto* i = std::get_if<int>(&value)) {
            // No case stores 77, 7.5 or "def", so getting one of them back shows that the getter
            // refused the type and did not convert the value.
            EXPECT_EQ(Settings::getInt(key, 77), *i);
            EXPECT_EQ(Settings::getFloat(key, 7.5f), 7.5f);
            EXPECT_EQ(Settings::getString(key, "def"), "def");
            EXPECT_TRUE(Settings::all()[key].is_number_integer());
            EXPECT_EQ(Settings::all()[key].get<int>(), *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            EXPECT_EQ(Settings::getFloat(key, 7.5f), *f);
            EXPECT_EQ(Settings::getInt(key, 77), 77);
            EXPECT_EQ(Settings::getString(key, "def"), "def");
            EXPECT_TRUE(Settings::all()[key].is_number_float());
            EXPECT_EQ(Settings::all()[key].get<float>(), *f);
        } else {
            const auto& s = std::get<std::string>(value);
            EXPECT_EQ(Settings::getString(key, "def"), s);
            EXPECT_EQ(Settings::getInt(key, 77), 77);
            EXPECT_EQ(Settings::getFloat(key, 7.5f), 7.5f);
            EXPECT_TRUE(Settings::all()[key].is_string());
            EXPECT_EQ(Settings::all()[key].get<std::string>(), s);
        }
        Settings::close();
        ASSERT_TRUE(Settings::open(file));
    }
}

// The cases sit at the edges: the int limits, the largest and the smallest float, an empty string,
// text beyond ASCII, and SQL in both key and value, which must be stored as plain text. The string
// with a zero byte is given its length of 3, or it would be cut off after "a".
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsRoundTrip,
    ::testing::Values(RoundTrip{"coins", 0}, RoundTrip{"coins", -250}, RoundTrip{"go", INT_MAX},
                      RoundTrip{"go", INT_MIN}, RoundTrip{"SetVolume", 0.1f}, RoundTrip{"SetVolume", -3.5f},
                      RoundTrip{"SetVolume", 1.0f}, RoundTrip{"f", std::numeric_limits<float>::max()},
                      RoundTrip{"f", std::numeric_limits<float>::denorm_min()},
                      RoundTrip{"PlayerName", std::string()},
                      RoundTrip{"PlayerName", std::string("Ana ñ 日本")},
                      RoundTrip{"nul", std::string("a\0b", 3)},
                      RoundTrip{"x'); DROP TABLE settings;--", std::string("'; DELETE FROM settings;--")}),
    [](const auto& info) { return kindName(info.param.value) + std::to_string(info.index); });

TEST_F(SettingsTest, MissingKeysGiveTheDefault) {
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::getInt("Level"), 0);
    EXPECT_EQ(Settings::getInt("Level", 1), 1);
    EXPECT_EQ(Settings::getFloat("SetVolume"), 0.f);
    EXPECT_EQ(Settings::getFloat("SetVolume", 0.5f), 0.5f);
    EXPECT_EQ(Settings::getString("sound"), "");
    EXPECT_EQ(Settings::getString("sound", "on"), "on");
    EXPECT_FALSE(Settings::hasKey("sound"));
    // An empty store dumps as an empty object, which does not compare equal to a JSON null.
    EXPECT_EQ(Settings::all(), nlohmann::json::object());
}

TEST_F(SettingsTest, WritingAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("k", 5);
    Settings::setString("k", "five");
    // The default comes back, not the old 5: a key has one value with one type, and the string
    // took the integer's place.
    EXPECT_EQ(Settings::getInt("k", -1), -1);
    EXPECT_EQ(Settings::getString("k"), "five");
    Settings::setFloat("k", 5.5f);
    EXPECT_EQ(Settings::getString("k", "none"), "none");
    EXPECT_EQ(Settings::getFloat("k"), 5.5f);
    EXPECT_EQ(Settings::all().size(), 1u);

    // A NaN is refused with a log line, and the 5.5 written before it stays.
    Settings::setFloat("k", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Settings::getFloat("k"), 5.5f);
    EXPECT_TRUE(Log::contains("NaN cannot be stored under \"k\""));
}

TEST_F(SettingsTest, KeysAreCaseSensitiveAndExact) {
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("removeads", 1);
    Settings::setInt("removeads_", 5);
    Settings::setString("RemoveAds", "true");
    Settings::setString("UnlockedPlayer1", "Purchased");
    EXPECT_EQ(Settings::getInt("removeads"), 1);
    EXPECT_EQ(Settings::getInt("removeads_"), 5);
    EXPECT_EQ(Settings::getString("RemoveAds"), "true");
    // RemoveAds holds a string, so the integer getter gives its default and does not fall through
    // to the 1 under removeads.
    EXPECT_EQ(Settings::getInt("RemoveAds", -1), -1);
    EXPECT_FALSE(Settings::hasKey("REMOVEADS"));
    EXPECT_FALSE(Settings::hasKey("removeads "));
    EXPECT_FALSE(Settings::hasKey("UnlockedPlayer12"));
    EXPECT_EQ(Settings::all().size(), 4u);
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("a", 1);
    Settings::setFloat("b", 2.f);
    Settings::setString("c", "3");
    Settings::deleteKey("a");
    Settings::deleteKey("missing");
    EXPECT_FALSE(Settings::hasKey("a"));
    EXPECT_EQ(Settings::getInt("a", 9), 9);
    EXPECT_TRUE(Settings::hasKey("b"));
    Settings::deleteAll();
    // Reopening shows that the deletions reached the file and not just the values in memory.
    Settings::close();
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::all(), nlohmann::json::object());
}

TEST_F(SettingsTest, OpensTheDefaultStoreLazilyInTheDataFolder) {
    // Nothing has opened the store yet; the write itself opens settings.db in the data folder, and
    // the read after the close below does so again.
    Settings::setInt("go", 3);
    EXPECT_EQ(Settings::file(), file);
    Settings::close();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(Settings::getInt("go"), 3);
}

TEST_F(SettingsTest, DefaultDataFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    Settings::setDataDir({});
    // Asked for while the variable still points into the test's folder. That xdg folder did not
    // exist before, so the call has to create the directories too.
    fs::path got = Settings::dataDir();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(got, dir / "xdg" / "parkour");
    EXPECT_TRUE(fs::is_directory(got));
}

// The write must be on disk when setInt returns, and a transaction's writes when it ends: a child
// killed right after them loses nothing.
TEST_F(SettingsTest, WriteSurvivesSigkillRightAfterIt) {
    inKilledChild([this] {
        Settings::open(file);
        Settings::setInt("coins", 4321);
        Settings::setString("PlayerName", "Ana");
        Settings::Transaction purchase;
        Settings::setInt("gems", 7);
        Settings::setString("UnlockedBirds2", "Purchased");
    }); // the transaction ends with the child's work, and the kill follows at once
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::getInt("coins"), 4321);
    EXPECT_EQ(Settings::getString("PlayerName"), "Ana");
    EXPECT_EQ(Settings::getInt("gems"), 7);
    EXPECT_EQ(Settings::getString("UnlockedBirds2"), "Purchased");
}

// The order matches the names array in PrintTo, which is indexed by the enum's value.
enum class Damage { Garbage, ForeignSchema, CorruptPage };
void PrintTo(Damage d, std::ostream* os) {
    const char* names[] = {"Garbage", "ForeignSchema", "CorruptPage"};
    *os << names[static_cast<int>(d)];
}

class SettingsDamaged : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

// A damaged store is moved aside unchanged, the log names both files, and a new store works.
TEST_P(SettingsDamaged, IsMovedAsideAndANewStoreStarts) {
    switch (GetParam()) {
    case Damage::Garbage:
        writeBytes(file, "this is not a database\x01\x02\xff\xfe\n");
        // A side file belongs to its store, so it is expected to move along with it and is checked
        // below.
        writeBytes(file.string() + "-wal", "wal bytes");
        break;
    // A valid database whose settings table has foreign columns: SQLite itself has no complaint
    // here, only the schema is wrong.
    case Damage::ForeignSchema: {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        break;
    }
    case Damage::CorruptPage:
        ASSERT_TRUE(Settings::open(file));
        for (int i = 0; i < 300; ++i)
            Settings::setString("key" + std::to_string(i), std::string(40, 'v'));
        // Closed first so that the rows are in the main file and not in the write-ahead log. The
        // bytes then go over 8192 to 12287, past an intact header, which is why the file must be
        // larger than 12288.
        Settings::close();
        ASSERT_GT(fs::file_size(file), 3 * 4096u);
        writeBytes(file, std::string(4096, '\xa5'), 2 * 4096);
        break;
    }
    // Taken before the store is opened, since the copy has to match the damaged file byte for
    // byte.
    const std::string before = readBytes(file);
    Settings::setInt("coins", 1); // a lazy open meets the damage, as at a launch

    auto copies = damagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), before);
    bool named = false;
    for (const auto& e : Log::entries())
        named |= e.level == engine::LogLevel::Error && e.text.find(file.string()) != std::string::npos &&
                 e.text.find(copies[0].string()) != std::string::npos;
    EXPECT_TRUE(named) << "no error line names " << file << " and " << copies[0];
    if (GetParam() == Damage::Garbage) {
        EXPECT_EQ(readBytes(copies[0].string() + "-wal"), "wal bytes");
    }

    EXPECT_EQ(Settings::file(), file);
    // Only the new write is there: nothing is carried over from the damaged store, not even the
    // keys on its intact pages.
    EXPECT_EQ(Settings::all(), (nlohmann::json{{"coins", 1}}));
    Settings::close();
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::getInt("coins"), 1);
    EXPECT_EQ(damagedCopies(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsDamaged,
                         ::testing::Values(Damage::Garbage, Damage::ForeignSchema, Damage::CorruptPage),
                         [](const auto& info) { return testing::PrintToString(info.param); });

TEST_F(SettingsTest, SecondDamageKeepsTheFirstCopy) {
    for (int i = 0; i < 2; ++i) {
        Settings::close();
        // The second round writes over the start of the sound store that the first round left
        // behind. Both copies must survive, so the second needs a name of its own.
        writeBytes(file, "garbage " + std::to_string(i) + std::string(600, '#'));
        ASSERT_TRUE(Settings::open(file));
    }
    EXPECT_EQ(damagedCopies(dir).size(), 2u);
}

// Whether an error line names all of the fragments.
bool errorNames(std::initializer_list<std::string> fragments) {
    for (const auto& e : Log::entries()) {
        // The fragments must all be in one entry at Error level; spread over several entries they
        // do not count.
        bool all = e.level == engine::LogLevel::Error;
        for (const auto& f : fragments)
            all = all && e.text.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// A sound store that cannot be written: the file must stay as it is.
enum class Trouble { ReadOnlyFile, FolderWhereTheJournalGoes, DiskFullAtStart, WriteErrorAtStart };

class SettingsUnwritable : public SettingsTest, public ::testing::WithParamInterface<Trouble> {
protected:
    // A member is built before SetUp and destroyed after TearDown, so it is in place before the
    // store opens and still there when it closes.
    CountingVfs vfs_;
};

// Only what the database reports as damaged is moved aside. A store that merely cannot be written is
// left untouched; its values are read, the run keeps its changes in memory and the log says that they
// are not saved; once the trouble is gone, the store is there as it was.
TEST_P(SettingsUnwritable, IsReadAndLeftUntouched) {
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("coins", 1234);
    Settings::setFloat("SetVolume", 0.25f);
    Settings::setString("PlayerName", "Ana");
    Settings::close();
    // These two cases fail on a write, so opening the store has to cause one.
    const bool atStart = GetParam() == Trouble::DiskFullAtStart || GetParam() == Trouble::WriteErrorAtStart;
    if (atStart) {
        // A store left in a rollback journal: opening it switches it to WAL, a write at the start.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the journal mode is changed, because that change rewrites part of the file.
    const std::string before = readBytes(file);

    // Optional because one case alone needs it, and so that reset() can end it before the store is
    // opened again.
    std::optional<FileModesBind> modesBind;
    switch (GetParam()) {
    case Trouble::ReadOnlyFile:
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        modesBind.emplace();
        break;
    case Trouble::FolderWhereTheJournalGoes:
        // A directory under the journal's name keeps SQLite from creating its write-ahead log
        // there.
        fs::create_directory(file.string() + "-wal");
        break;
    case Trouble::DiskFullAtStart:
        vfs_.failWrites(SQLITE_FULL);
        break;
    case Trouble::WriteErrorAtStart:
        vfs_.failWrites(SQLITE_IOERR_WRITE);
        break;
    }
    // Cleared so that the error looked for below can only come from the open that follows.
    Log::clear();
    EXPECT_FALSE(Settings::open(file));
    EXPECT_EQ(Settings::file(), ":memory:");
    EXPECT_TRUE(errorNames({file.string(), "will NOT be saved"}))
        << "no error line says that nothing is saved";
    // The failed open still leaves a usable store: the values were read from the file into the one
    // in memory.
    EXPECT_EQ(Settings::getInt("coins"), 1234);
    EXPECT_EQ(Settings::getFloat("SetVolume"), 0.25f);
    EXPECT_EQ(Settings::getString("PlayerName"), "Ana");
    Settings::setInt("coins", 5); // the run goes on with its own changes
    EXPECT_EQ(Settings::getInt("coins"), 5);
    Settings::close();
    EXPECT_TRUE(damagedCopies(dir).empty());
    EXPECT_EQ(readBytes(file), before);

    // Lifts each kind of trouble without asking which one was set: an empty optional, a missing
    // -wal and a zero failure code make these calls harmless.
    modesBind.reset();
    vfs_.failWrites(0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(file.string() + "-wal");
    ASSERT_TRUE(Settings::open(file));
    // The coins are 1234 again, as the 5 lived only in memory. 0.25 is exact in binary, so the
    // float compares equal to the JSON number.
    EXPECT_EQ(Settings::all(), (nlohmann::json{{"coins", 1234}, {"SetVolume", 0.25}, {"PlayerName", "Ana"}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsUnwritable,
                         ::testing::Values(Trouble::ReadOnlyFile, Trouble::FolderWhereTheJournalGoes,
                                           Trouble::DiskFullAtStart, Trouble::WriteErrorAtStart));

// A write that cannot be committed while the store runs is reported and holds for the run; the
// next write of the key is tried again, and reaches the file.
TEST_F(SettingsTest, FailedWriteIsReportedAndTriedAgain) {
    CountingVfs vfs;
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("coins", 10);
    vfs.failWrites(SQLITE_FULL);
    Settings::setInt("coins", 20);
    EXPECT_TRUE(errorNames({"\"coins\"", file.string(), "NOT saved"}));
    EXPECT_EQ(Settings::getInt("coins"), 20);
    // Writing a value that is already held normally touches no file, so the store has to remember
    // that this 20 never got there.
    vfs.failWrites(0);
    Settings::setInt("coins", 20); // the same value, but not yet in the file
    Settings::close();
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::getInt("coins"), 20);
    // The vfs is local and goes away at the end of this body, before TearDown, so the store is
    // closed here.
    Settings::close();
}

// One read that the drive fails while the store opens (an EIO, which the file layer reports as
// SQLITE_IOERR_CORRUPTFS) is not damage, wherever it falls: in the integrity check, which then reports
// the pages it could not read ("unable to get the page"), or in the reading of the values. The file is
// kept as it is, the run goes on with every value (read again), and the log says nothing is saved.
TEST_F(SettingsTest, AReadErrorAtStartIsNotDamage) {
    ASSERT_TRUE(Settings::open(file));
    for (int i = 0; i < 300; ++i) // several pages, so the check and the reading take many reads
        Settings::setString("key" + std::to_string(i), std::string(40, 'v'));
    Settings::setInt("coins", 1234);
    const nlohmann::json stored = Settings::all();
    Settings::close();
    const std::string before = readBytes(file);

    CountingVfs vfs;
    int unsavedRuns = 0;
    for (long read = 1; read <= 40; ++read) {
        SCOPED_TRACE("read " + std::to_string(read) + " fails");
        Log::clear();
        vfs.failRead(read, SQLITE_IOERR_CORRUPTFS);
        const bool saving = Settings::open(file);
        vfs.failRead(0, 0);
        EXPECT_TRUE(damagedCopies(dir).empty());
        EXPECT_EQ(Settings::all(), stored);
        if (!saving) {
            ++unsavedRuns;
            EXPECT_TRUE(errorNames({file.string(), "not damage", "will NOT be saved"}));
        }
        if (read == 4) {
            EXPECT_FALSE(saving) << "the integrity check's read";
        }
        Settings::close();
        ASSERT_TRUE(readBytes(file) == before) << "the file was changed";
    }
    EXPECT_GT(unsavedRuns, 4);
    ASSERT_TRUE(Settings::open(file));
    EXPECT_EQ(Settings::all(), stored);
    Settings::close(); // before the file layer goes
}

// Writes made in one transaction reach the file together. Whichever write of the store the process
// dies at (here: every write of the store fails from that one on, so the file keeps what was written
// before it), the file holds the keys as they were before the purchase or as it leaves them, never
// a mix; each write committed on its own can be cut in half.
TEST_F(SettingsTest, ATransactionReachesTheFileWholeOrNotAtAll) {
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("coins", 500);
    Settings::setString("UnlockedPlayer3", "Purchased");
    const nlohmann::json before = Settings::all();
    Settings::close();
    const auto purchase = [] {
        Settings::setInt("coins", 400);
        Settings::setString("UnlockedPlayer4", "Purchased");
        Settings::setInt("selectedPlayer", 4);
        Settings::deleteKey("UnlockedPlayer3");
    };
    const nlohmann::json after = {{"coins", 400}, {"UnlockedPlayer4", "Purchased"}, {"selectedPlayer", 4}};

    CountingVfs vfs;
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "in a transaction" : "each write on its own");
        int mixed = 0;
        long deathAt = 0;
        for (;; ++deathAt) {
            ASSERT_LT(deathAt, 200);
            ASSERT_TRUE(Settings::open(file));
            vfs.failWritesAfter(deathAt, SQLITE_IOERR_WRITE);
            if (together) {
                Settings::Transaction t;
                purchase();
            } else {
                purchase();
            }
            EXPECT_EQ(Settings::all(), after) << "the run itself goes on with the purchase";
            Settings::close();
            vfs.failWrites(0);
            ASSERT_TRUE(Settings::open(file));
            const nlohmann::json kept = Settings::all();
            if (kept == after) break;
            if (kept != before) {
                ++mixed;
                for (const auto& [key, value] : before.items()) // back to the start for the next death
                    value.is_string() ? Settings::setString(key, value.get<std::string>())
                                      : Settings::setInt(key, value.get<int>());
                for (const auto& [key, value] : after.items())
                    if (!before.contains(key)) Settings::deleteKey(key);
                ASSERT_EQ(Settings::all(), before);
            }
            Settings::close();
        }
        EXPECT_GT(deathAt, 0) << "the purchase writes to the file";
        EXPECT_EQ(mixed > 0, !together) << "deaths that left a half-written purchase";
        Settings::close();
        fs::remove(file); // the next variant starts from the same store
        ASSERT_TRUE(Settings::open(file));
        Settings::setInt("coins", 500);
        Settings::setString("UnlockedPlayer3", "Purchased");
        Settings::close();
    }
}

// Inside a transaction reads see each change at once and the file sees none until the outermost one
// ends; a transaction that changes nothing touches no file; a commit that fails is reported, the
// changes hold for the run, and the next write of those keys reaches the file.
TEST_F(SettingsTest, TransactionsNestCommitOnceAndReportAFailedCommit) {
    CountingVfs vfs;
    ASSERT_TRUE(Settings::open(file));
    Settings::setInt("coins", 1);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto inFile = [reader](const char* key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(reader, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
        const std::string value =
            sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "-";
        sqlite3_finalize(st);
        return value;
    };

    const long idle = vfs.calls();
    { Settings::Transaction nothing; }
    {
        Settings::Transaction same;
        Settings::setInt("coins", 1);
    }
    EXPECT_EQ(vfs.calls(), idle) << "file operations for transactions that changed nothing";

    {
        Settings::Transaction outer;
        Settings::setInt("coins", 2);
        {
            Settings::Transaction inner;
            Settings::setString("UnlockedPlayer1", "Purchased");
            EXPECT_EQ(Settings::getInt("coins"), 2);
        }
        EXPECT_EQ(Settings::getString("UnlockedPlayer1"), "Purchased");
        EXPECT_EQ(inFile("coins"), "1");
        EXPECT_EQ(inFile("UnlockedPlayer1"), "-");
    }
    EXPECT_EQ(inFile("coins"), "2");
    EXPECT_EQ(inFile("UnlockedPlayer1"), "Purchased");

    Log::clear();
    {
        Settings::Transaction t;
        Settings::setInt("coins", 3);
        vfs.failWrites(SQLITE_FULL);
        Settings::setString("UnlockedPlayer2", "Purchased");
    }
    EXPECT_TRUE(errorNames({file.string(), "NOT saved"}));
    EXPECT_EQ(Settings::getInt("coins"), 3);
    EXPECT_EQ(inFile("coins"), "2");
    EXPECT_EQ(inFile("UnlockedPlayer2"), "-");
    vfs.failWrites(0);
    {
        Settings::Transaction again; // the same values, not yet in the file
        Settings::setInt("coins", 3);
        Settings::setString("UnlockedPlayer2", "Purchased");
    }
    EXPECT_EQ(inFile("coins"), "3");
    EXPECT_EQ(inFile("UnlockedPlayer2"), "Purchased");
    sqlite3_close(reader);
    Settings::close(); // before the file layer goes
}

// Reads come from memory. The main menu reads its four offer counters every frame: its frames touch
// no file at all, and neither does writing a value a key already holds; an earned ad still writes at
// once.
class SettingsMenuTest : public MainMenuFixture {
protected:
    CountingVfs vfs_; // made before the engine opens the store; closed with the engine first
};

TEST_F(SettingsMenuTest, MenuFramesTouchNoFile) {
    returningPlayer();
    loadMenu();
    // Lets the menu settle first, so that opening the store and loading the scene are not counted.
    frames(30);
    const long before = vfs_.calls();
    frames(120);
    EXPECT_EQ(vfs_.calls(), before) << "file operations during menu frames";
    // Writes back the value just read, which must cost no file operation.
    Settings::setInt(StoredKeys::oneTime, Settings::getInt(StoredKeys::oneTime));
    EXPECT_EQ(vfs_.calls(), before) << "file operations for an unchanged value";

    menu().Check_Remove_Ads();
    EXPECT_GT(vfs_.calls(), before) << "an earned ad is written at once";
    // The label is checked after a frame has passed, which gives the menu the chance to read the
    // new counter.
    frames(1);
    EXPECT_EQ(textOf("Canvas/Offers/RemoveAds/Count"), "1");
}

} // namespace
