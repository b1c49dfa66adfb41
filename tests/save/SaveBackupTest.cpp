// The backups beside the save: made as a save opens and every ten minutes of
// play, the last three kept, and the newest that reads put in place of a save
// that does not.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "support/RunRailmine.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {
// Gives each test a clock it moves by hand, so when a backup falls due and what a set-aside save
// is called do not depend on the real time.
class SaveBackup : public ::testing::Test {
protected:
    void SetUp() override {
        // 05:06:00 UTC on 4 March 2026, which the damaged-save test finds again in the file name
        // as 20260304T050600Z.
        auto clock = std::make_unique<ManualDeviceClock>(sys_days{2026y / 3 / 4} + hours{5} + minutes{6});
        // The plain pointer is taken before the move, since the tests still need it to advance the
        // clock once Install has been handed the owner.
        m_clock = clock.get();
        DeviceClock::Install(std::move(clock));
    }
    void TearDown() override { DeviceClock::Install(nullptr); }

    // Opens the save in `dir`, as a start of the game does, and plays it to `money`.
    static void Play(const TempDir& dir, const std::string& money) {
        // The store closes when Play returns, so the next Play opens the save anew. The backup
        // made at that opening therefore holds the money of the Play before it.
        SqlitePreferenceStore store(dir.path());
        store.SetString("MONEY", money);
    }
    // Reads backup `n` through a copy named prefs.db in a folder of its own, so the backup itself
    // is not opened. A missing backup makes copy_file throw, which fails the test; an unreadable
    // one comes back as its error text, so the failed comparison shows why.
    static std::string BackupMoney(const TempDir& dir, int n) {
        const fs::path copy = fs::path(dir.path()) / "copy";
        fs::remove_all(copy);
        fs::create_directory(copy);
        fs::copy_file(SqlitePreferenceStore::BackupPath(dir.path(), n), copy / "prefs.db");
        std::string error;
        const auto store = SqlitePreferenceStore::ReadCopy(copy, error);
        fs::remove_all(copy);
        return store ? store->GetString("MONEY", "(none)") : "(unreadable: " + error + ")";
    }

    ManualDeviceClock* m_clock = nullptr;
};

TEST_F(SaveBackup, EachStartKeepsTheLastThreeGoodSavesAndAFreshSaveNone) {
    TempDir dir;
    Play(dir, "100");  // a fresh save: nothing to back up yet
    EXPECT_FALSE(fs::exists(SqlitePreferenceStore::BackupPath(dir.path(), 1)));
    // Opening for 200 backs up 100, for 300 backs up 200, for 400 backs up 300 and for 500 backs
    // up 400. That makes four backups for three places, so 100 drops out and 400 is the newest.
    for (const char* money : {"200", "300", "400", "500"}) Play(dir, money);
    EXPECT_EQ(BackupMoney(dir, 1), "400");
    EXPECT_EQ(BackupMoney(dir, 2), "300");
    EXPECT_EQ(BackupMoney(dir, 3), "200");
    EXPECT_FALSE(fs::exists(SqlitePreferenceStore::BackupPath(dir.path(), 4)));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "prefs.backup-new.db"));
    struct stat st {};
    ASSERT_EQ(::stat(SqlitePreferenceStore::BackupPath(dir.path(), 1).c_str(), &st), 0);
    // Only the owner may read or write a backup, as with the save itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SaveBackup, PlayIsBackedUpEveryTenMinutesOfTheDeviceClock) {
    TempDir dir;
    Play(dir, "100");
    // This opening makes the first backup, of 100, and the ten minutes count from here.
    SqlitePreferenceStore store(dir.path());
    // The clock moves before the money is written and the frame ends last, so a backup that falls
    // due in this call already holds the new money.
    const auto dig = [&](const std::string& money, minutes later) {
        m_clock->Advance(later);
        store.SetString("MONEY", money);
        store.EndFrame();
    };
    dig("150", minutes{9});
    EXPECT_EQ(BackupMoney(dir, 1), "100");
    EXPECT_FALSE(fs::exists(SqlitePreferenceStore::BackupPath(dir.path(), 2)));
    // Nine minutes and one make ten: the backup is due now, takes first place with 200 and moves
    // the opening's 100 to second.
    dig("200", minutes{1});
    EXPECT_EQ(BackupMoney(dir, 1), "200");
    EXPECT_EQ(BackupMoney(dir, 2), "100");
}

TEST_F(SaveBackup, ASaveThatDoesNotReadIsSetAsideAndTheNewestGoodBackupTakesItsPlace) {
    // The explicit length keeps the zero byte that ends SQLite's 16-byte header. The file thus
    // begins as a database does and fails on what follows: 16 + 4080 = 4096 bytes in all.
    const std::string garbage = std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f');
    const struct {
        const char* what;
        std::vector<int> damaged;  // backups damaged too
        std::string money;         // what the game then plays
        std::string from;          // the backup it comes from; empty: none, the save starts empty
    } cases[] = {
        {"the newest backup reads", {}, "300", "prefs.backup-1.db"},
        {"the newest is damaged as well", {1}, "200", "prefs.backup-2.db"},
        {"only the oldest reads", {1, 2}, "100", "prefs.backup-3.db"},
        {"no backup reads", {1, 2, 3}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Leaves 400 in the save and 300, 200 and 100 in backups 1, 2 and 3, which is where each
        // case's expected money comes from.
        for (const char* money : {"100", "200", "300", "400"}) Play(dir, money);
        const fs::path db = fs::path(dir.path()) / "prefs.db";
        std::ofstream(db, std::ios::binary | std::ios::trunc) << garbage;
        for (int n : c.damaged)
            std::ofstream(SqlitePreferenceStore::BackupPath(dir.path(), n), std::ios::binary | std::ios::trunc)
                << garbage;

        // Capturing has to begin before the store opens, because the repair and its messages
        // happen in the constructor.
        LogCapture log;
        SqlitePreferenceStore store(dir.path());
        // However many backups are damaged, the whole repair is one error; it must be there before
        // the next line takes the first.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        const std::string error = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(error.find("moved it to \"" + db.string() + ".broken-20260304T050600Z\""), std::string::npos)
            << error;
        EXPECT_EQ(ReadFile(db.string() + ".broken-20260304T050600Z"), garbage);
        // Each damaged backup that is passed over gives one warning: with 1 and 2 damaged there
        // are two, and backup 3 is used.
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.damaged.size());
        if (c.from.empty()) {
            EXPECT_NE(error.find("and started with empty preferences"), std::string::npos) << error;
            EXPECT_FALSE(store.HasKey("MONEY"));
            continue;
        }
        // Says from when, which a player can tell their progress by.
        EXPECT_NE(error.find("restored the save from its backup of 20"), std::string::npos) << error;
        EXPECT_NE(error.find(c.from), std::string::npos) << error;
        EXPECT_EQ(store.GetString("MONEY"), c.money);
        EXPECT_TRUE(store.written());
        // A restored save must also take new values. The second store opens while the first is
        // still open, so it can only see 900 if Commit has put it in the file.
        store.SetString("MONEY", "900");
        store.Commit();
        EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), "900");
    }
}
}  // namespace
