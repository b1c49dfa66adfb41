// A save exported to one file and imported from it, into the same folder or
// another; a file that is no whole export of this game is refused and
// nothing changes.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/persist/SqlitePreferenceStore.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory iterator
    // yields. A file added, removed or altered by a single byte makes them differ. Subfolders are
    // not descended into.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// Opening creates the file when it does not exist, which the case of another program's database
// relies on; the other cases copy a good export first. A failed ASSERT returns from this helper
// only, and the calling test runs on.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A save in `folder` as a game leaves it.
void MakeSave(const std::string& folder, const std::string& money, int map) {
    // The store lives only for this call, so it is gone before a test starts the program on the
    // same folder.
    SqlitePreferenceStore store(folder);
    store.SetString("MONEY", money);
    store.SetInt("LEVEL", map);
    store.SetInt("LOCK1", 0);
    store.SetString("MinecarInfo_1_mineCarIndex", R"({"target":[3,1,1]})");
}

TEST(SaveTransfer, AnExportImportsIntoAnotherFolderAndTheSaveItReplacesIsKept) {
    TempDir from, to, files;
    // The two saves differ in both money and map, so each later check can tell which one it is
    // reading.
    MakeSave(from.path(), "98765.4321", 1);
    MakeSave(to.path(), "12", 0);
    // The space in the name is why the path is put in quotes on both command lines.
    const std::string file = files.path() + "/my save.rmsave";
    const RunResult out = RunRailmine("--export-save '" + file + "' --data-dir " + from.path());
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");

    const RunResult in = RunRailmine("--import-save '" + file + "' --data-dir " + to.path());
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_NE(in.out.find(SqlitePreferenceStore::BackupPath(to.path(), 1).string()), std::string::npos) << in.out;
    {
        // Opening the store counts as a start, so the backup at position 1 moves to position 2,
        // where the copy below looks for it. The block closes the store before the folder is used
        // again.
        SqlitePreferenceStore store(to.path());
        EXPECT_EQ(store.GetString("MONEY"), "98765.4321");
        EXPECT_EQ(store.GetInt("LEVEL"), 1);
        EXPECT_EQ(store.GetString("MinecarInfo_1_mineCarIndex"), R"({"target":[3,1,1]})");
    }
    // The replaced save is the newest backup until the next start's backup pushes it one up.
    const fs::path kept = fs::path(files.path()) / "kept";
    fs::create_directory(kept);
    // ReadCopy is given a folder, so the backup is copied under the name prefs.db into a folder of
    // its own.
    fs::copy_file(SqlitePreferenceStore::BackupPath(to.path(), 2), kept / "prefs.db");
    std::string error;
    const auto replaced = SqlitePreferenceStore::ReadCopy(kept, error);
    ASSERT_TRUE(replaced) << error;
    EXPECT_EQ(replaced->GetString("MONEY"), "12");

    // The game plays the imported save.
    const RunResult play = RunRailmine("--headless --seconds 1 --data-dir " + to.path());
    ASSERT_EQ(play.status, 0) << play.err;
    // The target save was on map 0, so map 1 can only have come from the import.
    EXPECT_NE(play.out.find("on map 1"), std::string::npos) << play.out;
}

TEST(SaveTransfer, AFileThatIsNoWholeExportOfThisGameIsRefusedAndNothingChanges) {
    TempDir from, to, files;
    MakeSave(from.path(), "500", 1);
    MakeSave(to.path(), "12", 0);
    const fs::path good = fs::path(files.path()) / "good.rmsave";
    // One valid export serves as the base for most cases below, so each differs from an acceptable
    // file in one respect only.
    ASSERT_EQ(RunRailmine("--export-save " + good.string() + " --data-dir " + from.path()).status, 0);
    const std::string bytes = ReadFile(good);

    const struct {
        // Serves both as the trace label and as the file name, so no case meets a file left by
        // another.
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "there is no file"},
        {"text", [](const fs::path& f) { std::ofstream(f) << "MONEY=1e300\n"; }, "is not a saved game (not a database"},
        {"a database of another program",
         [](const fs::path& f) { Sql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"); },
         "is not a saved game of this game"},
        {"from a newer version",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             Sql(f, "PRAGMA user_version = 2");
         },
         "is from a newer version of the game (save format 2; this one reads up to 1)"},
        {"damaged",
         [&](const fs::path& f) {
             // The first 4096 bytes, with the SQLite header at their start, stay as exported, so
             // the file still passes as a database and is refused for its contents, unlike the
             // text case.
             std::string damaged = bytes;
             for (size_t i = 4096; i < damaged.size(); ++i) damaged[i] = '\x7f';
             std::ofstream(f, std::ios::binary) << damaged;
         },
         "is not a whole saved game"},
        {"a map out of range",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             Sql(f, "UPDATE prefs SET value = 7 WHERE key = 'LEVEL'");
         },
         "\"LEVEL\" holds 7, which is not from 0 to 2"},
        {"money that is no number",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             Sql(f, "UPDATE prefs SET value = 'lots' WHERE key = 'MONEY'");
         },
         "\"MONEY\" holds \"lots\", which is not a finite number"},
        {"a car list of another shape",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             // The bracket is never closed, so the value does not parse as a list at all.
             Sql(f, "UPDATE prefs SET value = '[1,2' WHERE key = 'MinecarInfo_1_mineCarIndex'");
         },
         "which is not a list of car levels"},
        {"a value of no kind the game holds",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             // The x'' literal stores a blob, while the saves made here hold only integers and
             // text.
             Sql(f, "INSERT INTO prefs VALUES ('Blob', x'00ff')");
         },
         "holds a value this game cannot hold (\"Blob\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = fs::path(files.path()) / (std::string(c.what) + ".rmsave");
        c.make(file);
        // Taken after the file is made and just before the import, so the comparison below covers
        // the import alone, including any backup it might have added.
        const auto before = Snapshot(to.path());
        const RunResult in = RunRailmine("--import-save '" + file.string() + "' --data-dir " + to.path());
        EXPECT_EQ(in.status, 1);
        EXPECT_NE(in.err.find(c.reason), std::string::npos) << in.err;
        EXPECT_NE(in.err.find("; nothing was changed"), std::string::npos) << in.err;
        EXPECT_EQ(Snapshot(to.path()), before);
    }
    // Read only after the loop, because opening a store here makes a backup of its own and would
    // disturb the snapshots.
    EXPECT_EQ(SqlitePreferenceStore(to.path()).GetString("MONEY"), "12");
}

TEST(SaveTransfer, ASaveThatDoesNotReadIsNotExported) {
    TempDir from, files;
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the program starts.
    std::ofstream(fs::path(from.path()) / "prefs.db") << "not a database";
    const std::string file = files.path() + "/out.rmsave";
    const RunResult out = RunRailmine("--export-save " + file + " --data-dir " + from.path());
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("railmine: cannot export the saved game in " + from.path()), std::string::npos) << out.err;
    // A refused export leaves no partial file behind, and the unreadable save itself stays byte
    // for byte as it was.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(fs::path(from.path()) / "prefs.db"), "not a database");
}
}  // namespace
