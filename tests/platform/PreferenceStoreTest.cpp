/*
 * Checks the preference stores by setting, committing, closing and reopening them. The first tests
 * hold the memory and SQLite backends to one behaviour; the rest deal with the SQLite file: its
 * folder and permissions, damaged or foreign databases, links, locks, killed processes and full
 * disks. Closing a store writes what is still pending, so a test ends a scope before a second
 * store on the same folder shows what reached the disk. LogCapture collects the messages that tell
 * the player about a failure, and cases that need a dead process, other user rights or a file size
 * limit run in a forked child.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "platform/Engine.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary mode so that the result can be compared byte for byte. A file that cannot be
// opened gives an empty string, which fails a comparison with the non-empty contents the tests
// expect.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

unsigned Mode(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file type bits, so a folder and a file can both be compared with plain
    // permission values such as 0700.
    return st.st_mode & 0777;
}

// Both backends must behave alike; the SQLite one also after a reopen.
struct Backend {
    // Names the backend in failure traces, and is compared with "sqlite" where a test goes on to
    // reopen the file.
    const char* name;
    // Makes a new store that the caller owns. The memory entry ignores the folder it is given.
    std::function<std::unique_ptr<PreferenceStore>(const std::string& dir)> open;
};
const Backend kBackends[] = {
    {"memory", [](const std::string&) { return std::make_unique<MemoryPreferenceStore>(); }},
    {"sqlite", [](const std::string& dir) { return std::make_unique<SqlitePreferenceStore>(dir); }},
};

TEST(PreferenceStore, KindsDefaultsHasKeyAndDeleteAll) {
    for (const Backend& backend : kBackends) {
        SCOPED_TRACE(backend.name);
        TempDir dir;
        auto store = backend.open(dir.path());
        EXPECT_EQ(store->GetInt("n", 7), 7);
        EXPECT_EQ(store->GetString("s", "none"), "none");
        EXPECT_FALSE(store->HasKey("n"));

        // The lowest int is spelled as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        store->SetInt("n", -2147483647 - 1);
        store->SetFloat("f", 0.1f);
        // The length is passed so that the zero byte stays inside the string; built from the bare
        // literal it would end after "a". The stores must therefore keep strings by length and not
        // by terminator.
        store->SetString("s", std::string("a\0b", 3));
        EXPECT_EQ(store->GetInt("n"), -2147483647 - 1);
        EXPECT_EQ(store->GetFloat("f"), 0.1f);
        EXPECT_EQ(store->GetString("s"), std::string("a\0b", 3));
        // A key read as another kind than it holds gives the default, as an absent one does.
        EXPECT_EQ(store->GetInt("s", 5), 5);
        EXPECT_EQ(store->GetString("n", "d"), "d");
        EXPECT_EQ(store->GetFloat("n", 1.5f), 1.5f);
        EXPECT_TRUE(store->HasKey("f"));

        // A set may change a key's kind. "n" held an int until here; afterwards the int reader
        // falls back to its default of 9 and the string reader finds the text.
        store->SetString("n", "now text");
        EXPECT_EQ(store->GetInt("n", 9), 9);
        EXPECT_EQ(store->GetString("n"), "now text");

        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("n"));
        EXPECT_FALSE(store->HasKey("s"));
    }
}

// One NaN once failed every commit of the run, and nothing reached the disk.
TEST(PreferenceStore, ANonFiniteFloatIsRefusedByNameAndTheRestIsSaved) {
    for (const Backend& backend : kBackends) {
        SCOPED_TRACE(backend.name);
        TempDir dir;
        {
            // The store lives in this inner scope so that it is closed before the file is opened
            // again below.
            auto store = backend.open(dir.path());
            LogCapture log;
            store->SetFloat("speed", 1.5f);
            store->SetInt("LEVEL", 2);
            // The key already holds 1.5, so the refusal leaves that value and the message says "it
            // keeps its value". "far" and "near" hold nothing yet, so they stay absent and the
            // message for "far" says "it keeps no value".
            store->SetFloat("speed", std::nanf(""));
            store->SetFloat("far", std::numeric_limits<float>::infinity());
            store->SetFloat("near", -std::numeric_limits<float>::infinity());
            store->Commit();
            EXPECT_EQ(store->GetFloat("speed"), 1.5f);
            EXPECT_FALSE(store->HasKey("far"));
            const auto errors = log.Texts(LogLevel::Error);
            ASSERT_EQ(errors.size(), 3u);
            EXPECT_EQ(errors[0], "Preferences: \"speed\" cannot hold nan, which is not a finite number; it keeps its value");
            EXPECT_EQ(errors[1], "Preferences: \"far\" cannot hold inf, which is not a finite number; it keeps no value");
            EXPECT_NE(errors[2].find("\"near\""), std::string::npos);
        }
        // A memory store has no file to reopen, so the rest of the loop is for SQLite.
        if (std::string(backend.name) != "sqlite") continue;
        SqlitePreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetFloat("speed"), 1.5f);
        EXPECT_EQ(reopened.GetInt("LEVEL"), 2);
        // The two keys are "speed" and "LEVEL": the refused infinities must not leave rows behind,
        // and must not keep the finite values from being committed.
        EXPECT_EQ(reopened.Keys().size(), 2u);
    }
}

TEST(PreferenceStore, CurrentIsReplaceableAndNullGivesAFreshMemoryStore) {
    // Installing null puts an empty memory store in place, so Current() can be used right after
    // it. The key "k" goes into that store and must be gone once another one is installed.
    PreferenceStore::Install(nullptr);
    PreferenceStore::Current().SetInt("k", 1);
    auto mine = std::make_unique<MemoryPreferenceStore>();
    // Install takes ownership and leaves `mine` empty, so the address has to be noted before the
    // move.
    PreferenceStore* raw = mine.get();
    PreferenceStore::Install(std::move(mine));
    EXPECT_EQ(&PreferenceStore::Current(), raw);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k"));
    PreferenceStore::Install(nullptr);
    EXPECT_NE(&PreferenceStore::Current(), raw);
}

TEST(SqlitePreferenceStore, ValuesSurviveAReopenExactly) {
    TempDir dir;
    // The key holds a quote and a whole SQL statement. It reads back unchanged only if keys are
    // handed to SQLite as data and not pasted into the statement text.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.persistent());
        store.SetInt("LEVEL", 2);
        store.SetFloat("f", 3.14159274f);
        store.SetString("MONEY", "12345.678");
        store.SetString(hostileKey, "still a value");
        store.SetString("gone", "x");
        // The second set of the same key has to replace the first: the reopened store must give 1,
        // not 2.
        store.SetInt("LEVEL", 1);
    }
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("LEVEL"), 1);
        EXPECT_EQ(store.GetFloat("f"), 3.14159274f);
        EXPECT_EQ(store.GetString("MONEY"), "12345.678");
        EXPECT_EQ(store.GetString(hostileKey), "still a value");
        // Deleting and then setting in one session must reach the disk in that order. If the
        // deletion were applied last, "after" would be missing from the third store; if it were
        // lost, "gone" would come back.
        store.DeleteAll();
        store.SetInt("after", 1);
    }
    SqlitePreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST(SqlitePreferenceStore, CreatesAPrivateFolderAndFile) {
    TempDir dir;
    // Neither folder exists yet, so the store has to create both levels. The parent is checked as
    // well as the last folder, since each one it creates must be closed to other users.
    const fs::path data = fs::path(dir.path()) / "deeper" / "railmine";
    SqlitePreferenceStore store(data);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.path(), data / "prefs.db");
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(fs::path(dir.path()) / "deeper"), 0700u);
    EXPECT_EQ(Mode(store.path()), 0600u);
}

TEST(SqlitePreferenceStore, DefaultDirectoryFollowsXdgThenHome) {
    // An empty or relative XDG_DATA_HOME counts as unset and the path is built from HOME instead.
    // With neither variable there is no default folder, which shows as nullopt rather than an
    // empty path. Null in this table means that the variable is removed.
    const struct {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    } cases[] = {
        {"/xdg/data", "/home/p", fs::path("/xdg/data/railmine")},
        {"", "/home/p", fs::path("/home/p/.local/share/railmine")},
        {"relative/ignored", "/home/p", fs::path("/home/p/.local/share/railmine")},
        {nullptr, nullptr, std::nullopt},
    };
    // The values are copied into strings because the pointers from getenv need not survive the
    // setenv and unsetenv calls in the loop.
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(SqlitePreferenceStore::DefaultDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // An empty saved value stands for an unset variable, so it is removed again rather than set to
    // an empty string.
    savedXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

// Holds the device clock at 2026-03-04 05:06:00 UTC, so that the stamp in the names of files and
// keys set aside is known beforehand: 20260304T050600Z. TearDown takes the manual clock out again,
// so that it does not stay in force for the tests that follow.
class BrokenDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono;
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(sys_days{2026y / 3 / 4} + hours{5} + minutes{6}));
    }
    void TearDown() override { DeviceClock::Install(nullptr); }
};

TEST_F(BrokenDatabase, IsMovedAsideUnchangedAndTheRunStartsEmpty) {
    const std::string garbage = "this is not a database, but it is the player's file\n" + std::string(5000, 'x');
    // The second case passes the length 16 so that the zero byte ending the SQLite header string
    // is kept. With 4080 bytes of filler behind it the file is 4096 bytes long: it starts like a
    // database but cannot be read as one.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", garbage},
        // A real header with the pages behind it cut off and scrambled.
        {"damaged", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = fs::path(dir.path()) / "prefs.db";
        const fs::path aside = db.string() + ".broken-20260304T050600Z";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store opens it.
        std::ofstream(db, std::ios::binary) << c.bytes;

        LogCapture log;
        SqlitePreferenceStore store(dir.path());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        const std::string error = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(error.find("\"" + db.string() + "\" is not a readable preferences database"), std::string::npos)
            << error;
        EXPECT_NE(error.find("moved it to \"" + aside.string() + "\""), std::string::npos) << error;
        // The file set aside must hold the exact bytes written above, so nothing may be repaired
        // or changed in it before the move.
        EXPECT_EQ(ReadBytes(aside), c.bytes);

        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.HasKey("MONEY"));
        store.SetString("MONEY", "65");
        store.Commit();
        // The first store is still open here, so a second one on the same folder sees what Commit
        // wrote and not what closing would have added.
        EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), "65");
    }
}

// Builds a database with sqlite3 as another program (or a damaged copy of
// ours) would have left it.
void MakeDatabase(const fs::path& file, const char* sql) {
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void. Closing the connection at the end matters too, as the store would otherwise share the
    // file with it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(BrokenDatabase, ADatabaseThatIsNotOursIsSetAsideByteForByteAndNotPlayed) {
    // A database counts as the game's own by its structure, not its name. The first case has a
    // well-formed prefs table but a second table beside it; the other two have a prefs table
    // alone, but without the expected key or columns. The reason in the log has to say which rule
    // was broken.
    const struct {
        const char* what;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"another program's, with a prefs table beside its own",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
         "CREATE TABLE accounts (name TEXT); INSERT INTO prefs VALUES ('MONEY', '900')",
         "not this game's preferences: it holds the table \"accounts\""},
        {"a prefs table without a primary key",
         "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('MONEY', '900')",
         "not this game's preferences: its prefs table is not keyed by \"key\" with a \"value\""},
        {"a prefs table of other columns",
         "CREATE TABLE prefs (k TEXT PRIMARY KEY, v); INSERT INTO prefs VALUES ('MONEY', 1)",
         "not this game's preferences: its prefs table is not keyed by \"key\" with a \"value\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = fs::path(dir.path()) / "prefs.db";
        MakeDatabase(db, c.sql);
        // The bytes are read before the store sees the file, so that the comparison below shows
        // whether inspecting or moving it changed anything.
        const std::string bytes = ReadBytes(db);

        LogCapture log;
        SqlitePreferenceStore store(dir.path());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(c.reason), std::string::npos) << log.Texts(LogLevel::Error)[0];
        const fs::path aside = db.string() + ".broken-20260304T050600Z";
        EXPECT_EQ(ReadBytes(aside), bytes);
        // A journal beside the moved file would mean that it had been opened in a way that leaves
        // traces.
        EXPECT_FALSE(fs::exists(aside.string() + "-wal"));
        // The foreign file may hold a MONEY of 900, and that must not turn up in this game: the
        // store starts empty in a new file.
        EXPECT_FALSE(store.HasKey("MONEY"));
        store.SetString("MONEY", "65");
        store.Commit();
        EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), "65");
    }
}

TEST_F(BrokenDatabase, OurOwnFileIsReadWithItsJournalAndAnEmptyOneIsOurs) {
    TempDir dir;
    const fs::path db = fs::path(dir.path()) / "prefs.db";
    // Write-ahead logging is a setting recorded in the database file, so the store meets it on
    // opening even though this connection is closed by then.
    MakeDatabase(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES ('MONEY', '900')");
    LogCapture log;
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), "900");
    TempDir empty;
    // Setting user_version writes a valid database without any table. The store must take it as
    // its own and add its table, not set it aside as foreign.
    MakeDatabase(fs::path(empty.path()) / "prefs.db", "PRAGMA user_version = 1");
    SqlitePreferenceStore(empty.path()).SetInt("LEVEL", 1);  // committed as the store closes
    EXPECT_EQ(SqlitePreferenceStore(empty.path()).GetInt("LEVEL"), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(BrokenDatabase, ASecondBreakInTheSameSecondKeepsTheFirst) {
    TempDir dir;
    const fs::path db = fs::path(dir.path()) / "prefs.db";
    std::ofstream(db) << "first garbage";
    { SqlitePreferenceStore store(dir.path()); }
    // Opening for output truncates whatever the first store left under this name, so the second
    // store meets a broken file again. With the clock standing still its stamp is the same, and
    // the suffix "-1" keeps the earlier file from being replaced.
    std::ofstream(db) << "second garbage";
    LogCapture log;
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(ReadBytes(db.string() + ".broken-20260304T050600Z"), "first garbage");
    EXPECT_EQ(ReadBytes(db.string() + ".broken-20260304T050600Z-1"), "second garbage");
}

TEST(SqlitePreferenceStore, ValuesOfAnUnknownKindAreSkippedWithAWarning) {
    // This store is closed at once. It is there to create the prefs table that the INSERT below
    // relies on.
    TempDir dir;
    { SqlitePreferenceStore(dir.path()).SetInt("kept", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    // 4294967296 is 2 to the power 32, too large for the int that GetInt returns, and a blob is
    // none of the three kinds a store holds. Both rows are skipped with a warning each, and the
    // readable row beside them still loads.
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES ('big', 4294967296), ('blob', x'00')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_FALSE(store.HasKey("blob"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// The player's MONEY stored as an integer beyond 32 bits once became "68":
// what memory cannot hold must be copied aside, kind and all, before a set
// replaces it, as a text value that does not read is.
TEST_F(BrokenDatabase, ASkippedValueIsCopiedAsideBeforeItIsWrittenOver) {
    TempDir dir;
    const std::string file = dir.path() + "/prefs.db";
    { SqlitePreferenceStore(dir.path()).SetInt("kept", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('MONEY', 1099511627776), ('blob', x'00ff'), ('left', x'01')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    {
        SqlitePreferenceStore store(dir.path());
        // The first set copies the unreadable integer to a key of its own before replacing it. The
        // second finds nothing left to save, so it adds neither a copy nor a warning.
        store.SetString("MONEY", "68");
        store.SetString("MONEY", "69");
        store.SetInt("blob", 2);
    }
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 5u);  // three skipped at load, two copied

    // What the file holds afterwards, as SQLite shows it: the copies keep their kind.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::map<std::string, std::string> rows;
    // The lambda captures nothing so that it can be passed as SQLite's plain callback; the map
    // travels through the void pointer instead. Returning 0 asks for the next row, and quote()
    // renders a blob as hex so that it can be compared as text.
    sqlite3_exec(
        db, "SELECT key, typeof(value) || ':' || quote(value) FROM prefs",
        [](void* out, int, char** row, char**) {
            (*static_cast<std::map<std::string, std::string>*>(out))[row[0]] = row[1];
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    // "left" was skipped at load and never set, so it keeps its old row without a copy. MONEY ends
    // as the last text set, while its copy is still an integer, not a string of digits.
    const std::map<std::string, std::string> expected = {
        {"kept", "integer:1"},
        {"MONEY", "text:'69'"},
        {"MONEY.unreadable-20260304T050600Z", "integer:1099511627776"},
        {"blob", "integer:2"},
        {"blob.unreadable-20260304T050600Z", "blob:X'00FF'"},
        {"left", "blob:X'01'"},
    };
    EXPECT_EQ(rows, expected);
}

// SQLite follows links: a prefs.db or journal name linked out of the data
// folder took the game's writes to whatever file it named. Such a save is
// read as it stands and played from memory with one error; the file outside
// is never written. A link that stays in the folder is used as ever.
TEST(SqlitePreferenceStore, ALinkOutOfTheDataFolderIsNeverWrittenThrough) {
    // For "prefs.db" the save itself lies outside under another name, and the link leads to it.
    // For the three journal names the save is a real file in the folder, and the link leads to a
    // file that has nothing to do with it.
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db-journal"}) {
        SCOPED_TRACE(name);
        TempDir dir, outside;
        const fs::path target = fs::path(outside.path()) / "target";
        if (std::string(name) == "prefs.db") {
            { SqlitePreferenceStore(outside.path()).SetString("MONEY", "123"); }
            fs::rename(fs::path(outside.path()) / "prefs.db", target);
        } else {
            { SqlitePreferenceStore(dir.path()).SetString("MONEY", "123"); }
            std::ofstream(target) << "someone's file";
        }
        // create_symlink throws if the name is taken, so the store that wrote the save has to be
        // closed by now, with no journal left under this name.
        fs::create_symlink(target, fs::path(dir.path()) / name);
        const std::string before = ReadBytes(target);
        LogCapture log;
        {
            SqlitePreferenceStore store(dir.path());
            EXPECT_EQ(store.GetString("MONEY"), "123");
            EXPECT_FALSE(store.persistent());
            store.SetString("MONEY", "456");
            store.Commit();
        }
        // Compared after the store's scope has ended, so that the write attempted on closing is
        // covered as well as the one in Commit.
        EXPECT_EQ(ReadBytes(target), before);
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(std::string(name) + ": it leads out of its folder"),
                  std::string::npos)
            << log.Texts(LogLevel::Error)[0];
    }
    TempDir dir;
    { SqlitePreferenceStore(dir.path()).SetString("MONEY", "123"); }
    // The link target is relative and so is resolved from the link's own folder. It stays inside,
    // so the store must remain persistent and write through to real.db.
    fs::rename(fs::path(dir.path()) / "prefs.db", fs::path(dir.path()) / "real.db");
    fs::create_symlink("real.db", fs::path(dir.path()) / "prefs.db");
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_TRUE(store.persistent());
        store.SetString("MONEY", "456");
    }
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), "456");
}

// Checks inside a forked child report through its exit status and stderr.
#define CHILD_CHECK(condition)                                                   \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "line %d: failed: %s\n", __LINE__, #condition); \
            std::_Exit(1);                                                       \
        }                                                                        \
    } while (0)

// Each frame of a child's play sets MONEY after the device clock has moved
// `ms`, and may spend or lose the focus; the child is killed after one of them.
TEST(SqlitePreferenceStore, AKilledProcessLosesAtMostTheLastSecondAndNeverASpend) {
    // `ms` is applied before the frame's sets, and `keptIfKilledHere` is the MONEY expected on
    // disk if that frame is the last. Frame 1 comes 500 ms after the commit of frame 0 and waits;
    // frame 2 comes 500 + 600 = 1100 ms after it and is committed. Frame 3 is 200 ms later and
    // waits again, so a kill there still leaves 150.
    const struct {
        int ms;
        const char* money;
        bool spend, focusLost;
        const char* keptIfKilledHere;
    } frames[] = {
        {0, "65", false, false, "65"},      // the first change is committed at the end of its frame
        {500, "100", false, false, "65"},   // half a second later it waits
        {600, "150", false, false, "150"},  // a second after the last commit: committed
        {200, "160", false, false, "150"},
        {100, "10", true, false, "10"},  // a spend is committed at the end of its frame
        {100, "20", false, false, "10"},
        {100, "30", false, true, "30"},  // so is everything at a focus loss
        {0, "40", false, false, "30"},
        {-5000, "50", false, false, "50"},  // a clock set back does not hold commits off
    };
    // Every frame gets a turn as the last one, each in a new folder and a new child that plays
    // from the start.
    for (size_t killedAfter = 0; killedAfter < std::size(frames); ++killedAfter) {
        SCOPED_TRACE(killedAfter);
        TempDir dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto clock = std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint{} + std::chrono::hours(500000));
            // Taken before the move so that the test can still advance the clock after DeviceClock
            // owns it. The object itself stays where it is, so the reference remains valid.
            ManualDeviceClock& now = *clock;
            DeviceClock::Install(std::move(clock));
            PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
            PreferenceStore& store = PreferenceStore::Current();
            for (size_t i = 0; i <= killedAfter; ++i) {
                now.Advance(std::chrono::milliseconds(frames[i].ms));
                store.SetString("MONEY", frames[i].money);
                // Written beside MONEY in every frame, so that the parent can tell which frame the
                // values on disk belong to.
                store.SetInt("FRAME", static_cast<int>(i));
                // This asks for a commit and does not wait for the one-second rule; the step that
                // follows is the end of the frame at which it happens.
                if (frames[i].spend) store.CommitAtFrameEnd();
                Engine::Step(Engine::kFixedStep);
                if (frames[i].focusLost) Engine::SetFocus(false);
            }
            // SIGKILL cannot be caught, so no destructor or exit handler runs and nothing pending
            // is written on the way out.
            std::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A failed CHILD_CHECK or a crash would end the child in another way, and the database
        // would then prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
        std::string integrity;
        // A sound database answers with the single row "ok". Rows describing damage are appended
        // to the string, so they show up in the failure message.
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0];
                return 0;
            },
            &integrity, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(integrity, "ok");

        LogCapture log;
        SqlitePreferenceStore store(dir.path());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_EQ(store.GetString("MONEY"), frames[killedAfter].keptIfKilledHere);
        // A frame's changes land together or not at all.
        const int frame = store.GetInt("FRAME", -1);
        // The default of -1 stands for a missing FRAME row. Otherwise MONEY must be the one set in
        // that same frame: killed after frame 3, the file holds FRAME 2 and MONEY 150.
        ASSERT_GE(frame, 0);
        EXPECT_EQ(store.GetString("MONEY"), frames[frame].money);
    }
}

// Root writes anywhere, so a read-only folder is tested as an ordinary user.
void BecomeAnOrdinaryUser() {
    // The group is changed first, because the right to change it goes with the user id. This is
    // called in forked children, so the test process keeps its own rights.
    if (geteuid() == 0) CHILD_CHECK(setgid(65534) == 0 && setuid(65534) == 0);
}

// Another program's lock once held each commit for the store's 2 s busy wait,
// on the frame loop: a lock let go after a second was simply waited out.
TEST(SqlitePreferenceStore, ALockedDatabasePlaysOnFromMemoryAndIsWrittenOnceItIsFree) {
    TempDir dir;
    SqlitePreferenceStore store(dir.path());
    store.SetInt("LEVEL", 1);
    store.Commit();
    std::promise<void> locked;
    // BEGIN IMMEDIATE takes the write lock at once, not at the first write. The promise is
    // fulfilled after that, so the main thread does not commit before the lock is held.
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(store.path().c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    LogCapture log;
    store.SetInt("LEVEL", 2);
    store.Commit();
    store.SetString("MONEY", "90");
    store.Commit();
    EXPECT_EQ(store.GetInt("LEVEL"), 2);
    // The two commits between them may log a single error. Had the first one waited out the lock,
    // it would have succeeded after a second and this list would be empty.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Preferences: cannot write \"" + store.path().string() +
                                        "\" (another program holds it locked); play goes on from memory, and every "
                                        "change is written once it lets go"}));
    // Joining makes sure that the lock is gone before the next commit, which has to write LEVEL
    // and MONEY although neither is set again.
    other.join();
    store.Commit();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Preferences: writing \"" + store.path().string() + "\" again"));
    std::string error;
    const auto onDisk = SqlitePreferenceStore::ReadCopy(dir.path(), error);
    ASSERT_TRUE(onDisk) << error;
    EXPECT_EQ(onDisk->GetInt("LEVEL"), 2);
    EXPECT_EQ(onDisk->GetString("MONEY"), "90");
}

TEST(SqlitePreferenceStoreDeathTest, AReadOnlyFolderLogsOnceAndPlayGoesOnFromMemory) {
    TempDir dir;
    const fs::path empty = fs::path(dir.path()) / "empty", filled = fs::path(dir.path()) / "filled";
    fs::create_directory(empty);
    {
        SqlitePreferenceStore store(filled);
        store.SetString("MONEY", "777");
    }
    // The store makes its file private to its owner, but the child may run as another user and has
    // to be able to read it. The folders then lose write permission, so no database or journal can
    // be created in them.
    fs::permissions(filled / "prefs.db", fs::perms(0644));
    for (const fs::path& p : {fs::path(dir.path()), empty, filled}) fs::permissions(p, fs::perms(0555));

    // EXPECT_EXIT runs the block in a child and matches the pattern against its stderr, which is
    // why the captured error is printed there. _Exit skips the destructors, so the count of one
    // error covers opening and setting but not closing.
    EXPECT_EXIT(
        {
            BecomeAnOrdinaryUser();
            LogCapture log;
            SqlitePreferenceStore store(empty);
            CHILD_CHECK(!store.persistent());
            store.SetString("MONEY", "70");
            store.SetString("MONEY", "75");
            CHILD_CHECK(store.GetString("MONEY") == "75");
            CHILD_CHECK(log.Texts(LogLevel::Error).size() == 1);
            std::fprintf(stderr, "%s\n", log.Texts(LogLevel::Error)[0].c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "Preferences: cannot write \".*/empty/prefs.db\" .*kept in memory only");

    // Here there is a save to read, so the value loads and can be changed in memory. The single
    // error has to say that the changes will not be kept.
    EXPECT_EXIT(
        {
            BecomeAnOrdinaryUser();
            LogCapture log;
            SqlitePreferenceStore store(filled);
            CHILD_CHECK(store.GetString("MONEY") == "777");
            store.SetString("MONEY", "800");
            CHILD_CHECK(store.GetString("MONEY") == "800");
            CHILD_CHECK(log.Texts(LogLevel::Error).size() == 1);
            std::fprintf(stderr, "%s\n", log.Texts(LogLevel::Error)[0].c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "loaded it, but this run's changes are kept in memory only");

    // Write permission comes back before the folder is used again. The 800 set in the child must
    // not have reached the file, so 777 is still there.
    for (const fs::path& p : {fs::path(dir.path()), empty, filled}) fs::permissions(p, fs::perms(0755));
    EXPECT_EQ(SqlitePreferenceStore(filled).GetString("MONEY"), "777");
}

// A disk full as the game started once kept the whole run in memory, and a
// quit lost it without a word.
TEST(SqlitePreferenceStoreDeathTest, ADiskFullAtTheStartIsWrittenOnceThereIsRoomAndAQuitBeforeSaysSo) {
    TempDir dir;
    const fs::path later = fs::path(dir.path()) / "later", never = fs::path(dir.path()) / "never";
    // A file size limit of 0 makes writes that would extend a file fail, as on a full disk.
    // SIGXFSZ has to be ignored, or the first such write would end the process instead of
    // returning an error. Just the soft limit is lowered, so the child may raise it again to the
    // value returned here.
    const auto full = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit roomy = limit;
        limit.rlim_cur = 0;
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        return roomy;
    };
    // The store opens while nothing can be written and so is not persistent. Once the limit is
    // lifted, one commit has to create the database, write the MONEY set earlier along with LEVEL,
    // and make the store persistent. Closing then leaves nothing unwritten.
    EXPECT_EXIT(
        {
            const rlimit roomy = full();
            LogCapture log;
            {
                SqlitePreferenceStore store(later);
                CHILD_CHECK(!store.persistent());
                store.SetString("MONEY", "100");
                store.Commit();
                CHILD_CHECK(log.Texts(LogLevel::Error).size() == 1);
                CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &roomy) == 0);
                store.SetInt("LEVEL", 1);
                store.Commit();
                CHILD_CHECK(store.persistent());
                CHILD_CHECK(log.Contains(LogLevel::Info, "Preferences: writing \"" + store.path().string() + "\" again"));
            }
            CHILD_CHECK(!PreferenceStore::UnwrittenOnClose());
            std::fprintf(stderr, "%s\n", log.Texts(LogLevel::Error)[0].c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "Preferences: cannot write .*written when it works again");
    // Opened in the test process, which never had the limit. Both values are there, including the
    // one set while the disk was full.
    SqlitePreferenceStore store(later);
    EXPECT_EQ(store.GetString("MONEY"), "100");
    EXPECT_EQ(store.GetInt("LEVEL"), 1);

    // This time the store is closed while the limit still holds, so its one change is lost. The
    // error names that count, and UnwrittenOnClose is static so that it can be asked after the
    // store is gone.
    EXPECT_EXIT(
        {
            const rlimit roomy = full();
            LogCapture log;
            { SqlitePreferenceStore(never).SetString("MONEY", "100"); }
            // Room again only to report: stderr is a file here too.
            CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &roomy) == 0);
            CHILD_CHECK(PreferenceStore::UnwrittenOnClose());
            for (const std::string& text : log.Texts(LogLevel::Error)) std::fprintf(stderr, "%s\n", text.c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "Preferences: closing with 1 changes that \".*/never/prefs.db\" would not take; they are lost");
}

TEST(SqlitePreferenceStoreDeathTest, AFullDiskLogsOnceAndCatchesUpWhenThereIsRoomAgain) {
    // Unlike a disk that is full at the start, this one fills up after a first commit. The 1 MiB
    // value cannot fit under the 256 KiB limit, so the commits holding it fail, and the small
    // MONEY changes made with it have to wait too. Two failed commits log one error, and the
    // commit after the limit is lifted writes everything that was held back.
    TempDir dir;
    EXPECT_EXIT(
        {
            SqlitePreferenceStore store(dir.path());
            store.SetString("MONEY", "100");
            store.Commit();
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit roomy = limit;
            limit.rlim_cur = 256 * 1024;
            CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);

            LogCapture log;
            const std::string big(1024 * 1024, 'g');
            store.SetString("big", big);
            store.SetString("MONEY", "200");
            store.Commit();
            store.SetString("MONEY", "300");
            store.Commit();
            CHILD_CHECK(log.Texts(LogLevel::Error).size() == 1);
            CHILD_CHECK(store.GetString("MONEY") == "300");

            CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &roomy) == 0);
            store.SetInt("LEVEL", 1);
            store.Commit();
            CHILD_CHECK(log.Texts(LogLevel::Error).size() == 1);
            CHILD_CHECK(log.Contains(LogLevel::Info, "Preferences: writing \"" + store.path().string() + "\" again"));
            std::fprintf(stderr, "%s\n", log.Texts(LogLevel::Error)[0].c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "Preferences: cannot write .*written when it works again");

    // The child left through _Exit without closing its store, so what is read here was written by
    // its last Commit: the newest MONEY of 300, not the 200 that failed before it, and the large
    // value at full length.
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.GetString("MONEY"), "300");
    EXPECT_EQ(store.GetString("big").size(), 1024u * 1024u);
    EXPECT_EQ(store.GetInt("LEVEL"), 1);
}
}  // namespace
