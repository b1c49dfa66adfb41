// The browser's preference store, over a storage of items that a test holds
// and can make refuse (platform/web/LocalStorage is the page's).

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/persist/StoragePreferenceStore.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"

using namespace std::chrono;

namespace {
// The item's name is "railmine.prefs"; the names of backups and of copies set aside are built by
// adding to it.
constexpr const char* kItem = StoragePreferenceStore::kItemName;

// The items, shared with the test after the store takes its storage.
struct Items {
    std::map<std::string, std::string> items;
    // Fails writes only, so a store can still load what is there.
    bool refuseWrites = false;
    // Fails reads and writes alike.
    bool unreadable = false;
    // Counts the writes that got through, whatever the item; refused ones are left out.
    int writes = 0;
    std::vector<std::string> notices;
};

// Refers to the fixture's items and does not own them, so a test can close a store and open
// another over the same data, or turn a failure on while a store holds the storage.
class TestStorage final : public ItemStorage {
public:
    explicit TestStorage(Items& items) : m(items) {}
    Status Read(const std::string& name, std::string& text, std::string& error) override {
        // Unavailable is kept apart from Absent: after Absent the store may start a new save,
        // after Unavailable there may be one it has not seen.
        if (m.unreadable) {
            error = "SecurityError: storage is switched off";
            return Status::Unavailable;
        }
        auto it = m.items.find(name);
        if (it == m.items.end()) return Status::Absent;
        text = it->second;
        return Status::Found;
    }
    bool Write(const std::string& name, const std::string& text, std::string& error) override {
        if (m.refuseWrites || m.unreadable) {
            error = "QuotaExceededError: the quota has been exceeded";
            return false;
        }
        m.items[name] = text;
        ++m.writes;
        return true;
    }
    void Notify(const std::string& text) override { m.notices.push_back(text); }

private:
    Items& m;
};

class StoragePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock stands at 2026-03-04 05:06:00 until a test advances it, which gives the
        // 20260304T050600Z in the expected names.
        auto clock = std::make_unique<ManualDeviceClock>(sys_days{2026y / 3 / 4} + hours{5} + minutes{6});
        // The raw pointer is taken before the move gives the clock away, and is good until
        // TearDown installs another.
        m_clock = clock.get();
        DeviceClock::Install(std::move(clock));
    }
    void TearDown() override { DeviceClock::Install(nullptr); }

    // One opened store stands for one run of the game. It is a local of the test, so its closing
    // commit happens while the items and the clock still exist.
    std::unique_ptr<StoragePreferenceStore> Open() {
        return std::make_unique<StoragePreferenceStore>(std::make_unique<TestStorage>(items));
    }
    // Reads the stored text itself, past any store. A missing item throws and so fails the test.
    nlohmann::json Saved(const std::string& name = kItem) { return nlohmann::json::parse(items.items.at(name)); }

    Items items;
    ManualDeviceClock* m_clock = nullptr;
};

TEST_F(StoragePreferenceStoreTest, ValuesComeBackWithTheirKinds) {
    // The length is given because the text holds a zero byte. The 0xff is not valid UTF-8, which a
    // JSON string has to be, so these bytes cannot be saved as plain text.
    const std::string bytes("5\xff\0z", 4);
    {
        auto store = Open();
        // The lowest int, written as a difference because 2147483648 does not fit an int literal.
        store->SetInt("n", -2147483647 - 1);
        // An int 5 and a float 5 have the same value, so they come back apart only if the saved
        // form tells the kinds apart.
        store->SetInt("five", 5);
        store->SetFloat("fiveF", 5.0f);
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("inf", -HUGE_VALF);  // refused, as by every store: the SQLite one cannot commit it
        store->SetString("s", "65 \"quoted\" \xc3\xa9");
        store->SetString("bytes", bytes);
    }  // closing commits
    auto store = Open();
    EXPECT_EQ(store->GetInt("n"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("five"), 5);
    EXPECT_EQ(store->GetFloat("fiveF"), 5.0f);
    EXPECT_EQ(store->GetInt("fiveF", -1), -1) << "a float stays a float";
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_FALSE(store->HasKey("inf"));
    EXPECT_EQ(store->GetString("s"), "65 \"quoted\" \xc3\xa9");
    EXPECT_EQ(store->GetString("bytes"), bytes);
    // Seven values were set and the infinite one was refused.
    EXPECT_EQ(store->Keys().size(), 6u);
}

TEST_F(StoragePreferenceStoreTest, CommitsASecondAtMostAndAFrameWhenAskedAllInOneWrite) {
    auto store = Open();
    store->SetString("MONEY", "100");
    store->EndFrame();
    EXPECT_EQ(items.writes, 1) << "the first frame end commits";
    store->SetString("MONEY", "80");
    store->SetInt("cars", 2);
    store->EndFrame();
    EXPECT_EQ(items.writes, 1) << "less than a second later";
    // The clock has not moved since the first write, so without this request the end of the frame
    // would leave the change waiting.
    store->CommitAtFrameEnd();  // a spend: the money and what it bought land together
    store->EndFrame();
    EXPECT_EQ(items.writes, 2);
    EXPECT_EQ(Saved()["values"]["MONEY"], "80");
    EXPECT_EQ(Saved()["values"]["cars"], 2);
    store->SetString("MONEY", "90");
    // Exactly one second after the last write is already enough for the next.
    m_clock->Advance(seconds{1});
    store->EndFrame();
    EXPECT_EQ(items.writes, 3);
    store->EndFrame();
    // Even an explicit commit writes nothing when no value has changed since the last one.
    store->Commit();
    EXPECT_EQ(items.writes, 3) << "nothing new to write";
}

TEST_F(StoragePreferenceStoreTest, AFullStorageKeepsPlayingFromMemoryAndWritesWhenItCan) {
    {
        auto store = Open();
        store->SetString("MONEY", "100");
    }
    const std::string before = items.items.at(kItem);
    items.refuseWrites = true;
    LogCapture log;
    auto store = Open();
    // Three refused commits in a row give one error and one notice, while memory takes each new
    // value.
    for (int i = 0; i < 3; ++i) {
        store->SetString("MONEY", std::to_string(200 + i));
        store->Commit();
    }
    EXPECT_EQ(store->GetString("MONEY"), "202");
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(items.items.at(kItem), before) << "a refused write leaves the saved game as it was";
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "said once";
    EXPECT_NE(log.Lines().at(0).text.find("QuotaExceededError"), std::string::npos);
    ASSERT_EQ(items.notices.size(), 1u);
    store->EndFrame();  // less than a second after the last try
    items.refuseWrites = false;
    // The clock stood still through the refused tries, so only now is another one due. The value
    // refused before is still pending and goes out without being set again.
    m_clock->Advance(seconds{1});
    store->EndFrame();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(Saved()["values"]["MONEY"], "202");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Preferences: writing \"railmine.prefs\" again"));
}

TEST_F(StoragePreferenceStoreTest, AStorageThatCannotBeReadIsNeverWrittenOverUnseen) {
    items.items[kItem] = R"({"railmine-prefs":1,"values":{"MONEY":"5000"}})";
    items.unreadable = true;
    LogCapture log;
    auto store = Open();
    EXPECT_FALSE(store->HasKey("MONEY"));
    store->SetString("MONEY", "10");
    // This write is refused too, as the storage is off altogether, but the failed read has been
    // reported already and adds no second error.
    store->Commit();
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(items.notices.size(), 1u);
    items.unreadable = false;
    // The copy is named after the moment it is made and not after the opening, hence the 01
    // seconds in its name below.
    m_clock->Advance(seconds{1});
    store->EndFrame();
    // The save that came into view is not merged: the values in memory replace it, and the old
    // text lives on in the copy alone.
    EXPECT_EQ(Saved()["values"]["MONEY"], "10");
    EXPECT_EQ(items.items.at("railmine.prefs.unreadable-20260304T050601Z"),
              R"({"railmine-prefs":1,"values":{"MONEY":"5000"}})")
        << "the save it could not see is kept";
}

TEST_F(StoragePreferenceStoreTest, AnItemOfAnotherShapeIsCopiedAsideBeforeTheFirstWrite) {
    // Text that is not JSON, JSON that is not an object, and an object without the format marker
    // are among the shapes treated alike: one error, no keys, nothing written yet.
    for (const char* foreign : {"not json {", "[1,2]", R"({"MONEY":"5"})", ""}) {
        SCOPED_TRACE(foreign);
        // The last round's store is gone by now, so its closing commit cannot land in the fresh
        // items.
        items = {};
        items.items[kItem] = foreign;
        // Takes the name the copy would get in this second, so the new copy has to move on to the
        // same name with "-1" and leave this one alone.
        items.items["railmine.prefs.unreadable-20260304T050600Z"] = "an older copy";
        LogCapture log;
        auto store = Open();
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_EQ(items.writes, 0) << "nothing is written before the game writes";
        store->SetInt("LEVEL", 1);
        store->Commit();
        EXPECT_EQ(items.items.at("railmine.prefs.unreadable-20260304T050600Z-1"), foreign);
        EXPECT_EQ(items.items.at("railmine.prefs.unreadable-20260304T050600Z"), "an older copy");
        EXPECT_EQ(Saved()["values"]["LEVEL"], 1);
    }
}

TEST_F(StoragePreferenceStoreTest, AValueThatDoesNotReadIsKeptAndCopiedAsideBeforeItIsWrittenOver) {
    // Among them are 2 to the power 40, one below the lowest int, and 1e39, which is beyond the
    // largest float of about 3.4e38.
    const char* kUnreadable[] = {"1099511627776", "-2147483649", "[1,2]", R"({"x":1})",
                                 "null",          "true",        "1e39",  R"({"bytes":"zz"})"};
    for (const char* raw : kUnreadable) {
        SCOPED_TRACE(raw);
        items = {};
        // The raw text goes in without quotes, so it is parsed as a JSON value of its own kind and
        // not as a string.
        items.items[kItem] = std::string(R"({"railmine-prefs":1,"values":{"LEVEL":2,"MONEY":)") + raw + "}}";
        LogCapture log;
        auto store = Open();
        EXPECT_FALSE(store->HasKey("MONEY")) << "read as absent";
        EXPECT_EQ(store->GetInt("LEVEL"), 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "Preferences: ignored the key \"MONEY\" in \"railmine.prefs\": its value is not a "
                                 "32-bit int, a float or a string; it is kept as it is"));
        // Writing another key rewrites the whole item, so the value that did not read has to be
        // carried through or it would be lost here.
        store->SetInt("LEVEL", 3);
        store->Commit();
        EXPECT_EQ(Saved()["values"]["MONEY"], nlohmann::json::parse(raw)) << "carried along";
        store->SetString("MONEY", "68");
        store->Commit();
        EXPECT_EQ(Saved()["values"]["MONEY"], "68");
        // The copy is a key beside the old one in the same item, so it lands in the same write as
        // the new value.
        EXPECT_EQ(Saved()["values"]["MONEY.unreadable-20260304T050600Z"], nlohmann::json::parse(raw));
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Preferences: \"MONEY\" held a value that did not read; copied it to "
                                 "\"MONEY.unreadable-20260304T050600Z\" before writing over it"));
    }
}

TEST_F(StoragePreferenceStoreTest, DeleteAllEmptiesTheSavedGame) {
    items.items[kItem] = R"({"railmine-prefs":1,"values":{"LEVEL":2,"MONEY":[1]}})";
    auto store = Open();
    // The value that does not read goes as well, and no copy of it is left under another key.
    store->DeleteAll();
    store->Commit();
    EXPECT_TRUE(Saved()["values"].empty());
}
}  // namespace

namespace {
// Adds whole runs of the game to the fixture, each opening a store, changing the money and closing
// it again, so that a test can follow which save ends up in which backup.
class StorageBackupTest : public StoragePreferenceStoreTest {
protected:
    // A run that finds `money` saved and plays on to `next`.
    void Play(const std::string& next) {
        auto store = Open();
        store->SetString("MONEY", next);
        store->Commit();
    }
    std::string BackupMoney(int n) {
        const std::string name = std::string(kItem) + ".backup-" + std::to_string(n);
        // A missing backup gives a text to compare with, where Saved would throw.
        if (!items.items.count(name)) return "(none)";
        return Saved(name)["values"]["MONEY"].get<std::string>();
    }
};

TEST_F(StorageBackupTest, EachRunKeepsTheSaveItFoundAndTheLastThreeStay) {
    Play("100");  // a fresh save: nothing to keep yet
    EXPECT_EQ(BackupMoney(1), "(none)");
    // These runs find 100, 200, 300 and 400 in turn. Each puts the save it found in place 1 and
    // moves the others up, so with three places the 100 has dropped out.
    for (const char* money : {"200", "300", "400", "500"}) Play(money);
    EXPECT_EQ(BackupMoney(1), "400");
    EXPECT_EQ(BackupMoney(2), "300");
    EXPECT_EQ(BackupMoney(3), "200");
    EXPECT_EQ(BackupMoney(4), "(none)");
    EXPECT_EQ(Saved(std::string(kItem) + ".backup-1")["backedUp"], "20260304T050600Z");
    // And every ten minutes of play.
    auto store = Open();
    m_clock->Advance(std::chrono::minutes{10});
    store->SetString("MONEY", "600");
    store->Commit();
    m_clock->Advance(std::chrono::minutes{10});
    store->SetString("MONEY", "700");
    store->Commit();
    // The run found 500 and committed 600 and then 700 at ten-minute steps. The two newest places
    // hold 700 and 500, so the 600 of the first commit is in neither.
    EXPECT_EQ(BackupMoney(1), "700");
    EXPECT_EQ(BackupMoney(2), "500");
}

TEST_F(StorageBackupTest, AnItemThatDoesNotReadIsPlayedFromTheNewestBackupThatDoes) {
    const struct {
        const char* what;
        // The numbers of the backups to spoil, 1 being the newest.
        std::vector<int> damaged;
        std::string money;  // empty: none reads, the game starts afresh
    } cases[] = {
        {"the newest reads", {}, "300"},
        {"the newest does not", {1}, "200"},
        {"none reads", {1, 2, 3}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        items = {};
        // Leaves 400 in the item and 300, 200 and 100 in backups 1 to 3.
        for (const char* money : {"100", "200", "300", "400"}) Play(money);
        // A save cut off in the middle, so it does not parse.
        items.items[kItem] = "{\"railmine-prefs\":1,\"values\":{\"MONEY\":\"40";
        // Valid JSON of the wrong shape, so a backup is judged by more than whether it parses.
        for (int n : c.damaged) items.items[std::string(kItem) + ".backup-" + std::to_string(n)] = "[]";
        LogCapture log;
        auto store = Open();
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        const std::string error = log.Texts(LogLevel::Error)[0];
        if (c.money.empty()) {
            EXPECT_NE(error.find("the game starts afresh"), std::string::npos) << error;
            EXPECT_FALSE(store->HasKey("MONEY"));
            // The player is given a notice when a backup is played, but not when the game starts
            // afresh.
            EXPECT_TRUE(items.notices.empty());
            continue;
        }
        EXPECT_NE(error.find("the game plays its backup of 20260304T050600Z"), std::string::npos) << error;
        EXPECT_EQ(store->GetString("MONEY"), c.money);
        ASSERT_EQ(items.notices.size(), 1u);
        EXPECT_NE(items.notices[0].find("restored from its backup of 20260304T050600Z"), std::string::npos);
        // The restored save is written at the next commit, the unreadable item copied aside first.
        store->Commit();
        EXPECT_EQ(Saved()["values"]["MONEY"], c.money);
        EXPECT_EQ(items.items.at("railmine.prefs.unreadable-20260304T050600Z"),
                  "{\"railmine-prefs\":1,\"values\":{\"MONEY\":\"40");
    }
}
}  // namespace

namespace {
TEST_F(StorageBackupTest, AnExportedTextReplacesAnotherSaveWhichIsKeptAsItsNewestBackup) {
    Play("100");
    std::string exported;
    {
        auto store = Open();
        store->SetInt("LEVEL", 1);
        // LEVEL has not been committed yet, so the export shows the values in memory and not the
        // stored item.
        exported = store->ExportText();
    }
    // The exporting store is closed before the items are cleared; its closing commit would
    // otherwise put the old save back.
    items = {};
    Play("7");
    auto store = Open();
    std::string error;
    // Reading the text and replacing the save are two steps, so a text that is refused has not
    // touched the store.
    const auto imported = StoragePreferenceStore::ReadExport(exported, error);
    ASSERT_TRUE(imported) << error;
    ASSERT_TRUE(store->Replace(*imported, error)) << error;
    // No commit comes before this: Replace has written the item by the time it returns.
    EXPECT_EQ(Saved()["values"], nlohmann::json::parse(R"({"LEVEL":1,"MONEY":"100"})"));
    EXPECT_EQ(BackupMoney(1), "7");
}

TEST_F(StorageBackupTest, ATextThatIsNoSaveOfThisGameIsRefused) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"MONEY=5", "it is not a saved game of this game"},
        {R"({"MONEY":"5"})", "it is not a saved game of this game"},
        {R"({"railmine-prefs":"1","values":{}})", "it is not a saved game of this game"},
        {R"({"railmine-prefs":2,"values":{"MONEY":"5"}})",
         "it is from a newer version of the game (save format 2; this one reads up to 1)"},
        {R"({"railmine-prefs":1,"values":{"MONEY":[5]}})", "it holds a value this game cannot hold (\"MONEY\")"},
        {R"({"railmine-prefs":1,"values":{"x":{"float":"nan"}}})", "it holds a value this game cannot hold (\"x\")"},
    };
    // An import is stricter than opening the stored item: one value that does not read refuses the
    // whole text, where opening would skip that key and keep the rest. The marker must be a number
    // too, so "1" in quotes is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(StoragePreferenceStore::ReadExport(c.text, error));
        EXPECT_EQ(error, c.reason);
    }
}
}  // namespace
