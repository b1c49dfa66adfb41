#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/Analytics.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "support/RunRailmine.h"

namespace {
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::CloseLog();
        DeviceClock::Install(
            std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint(std::chrono::seconds(1767225600))));
    }
    void TearDown() override {
        Analytics::CloseLog();
        DeviceClock::Install(nullptr);
    }
};

TEST_F(AnalyticsTest, WritesOneJsonLinePerEventWithTimeIdAndValues) {
    TempDir dir;
    Analytics::OpenLog(dir.path());
    Analytics::DesignEvent("ad_VipCar_Reward_BtnClick");
    Analytics::CustomEvent("ad_Reward_Count_1", {{"count", 1}});
    const auto lines = Lines(std::filesystem::path(dir.path()) / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text because the key order and the form of the time are part of the format. The
    // second line is parsed, as only its value matters.
    EXPECT_EQ(lines[0], R"({"time":1767225600.0,"kind":"design","id":"ad_VipCar_Reward_BtnClick","values":{}})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["values"]["count"], 1);
    EXPECT_TRUE(Analytics::MemoryLines().empty());
}

TEST_F(AnalyticsTest, RotatesAtOneMegabyteKeepingOneOldFile) {
    TempDir dir;
    const std::filesystem::path log = std::filesystem::path(dir.path()) / "events.jsonl";
    const std::filesystem::path old = std::filesystem::path(dir.path()) / "events.jsonl.1";
    Analytics::OpenLog(dir.path());
    const std::string id(1000, 'x');
    // About 1060 bytes a line: three files' worth.
    for (int i = 0; i < 3000; ++i) Analytics::DesignEvent(id);
    // 3000 lines of about 1060 bytes come to some 3.2 MB, so the log turns over more than once and
    // the oldest lines are lost.
    EXPECT_LE(std::filesystem::file_size(log), Analytics::kMaxLogBytes);
    EXPECT_LE(std::filesystem::file_size(old), Analytics::kMaxLogBytes);
    // The old file was filled to within one line of the limit, so it was not rotated early.
    EXPECT_GT(std::filesystem::file_size(old), Analytics::kMaxLogBytes - 1100);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    // Each line parses on its own, which shows that rotation never cuts an event in two.
    for (const auto& line : Lines(old)) EXPECT_EQ(nlohmann::json::parse(line)["id"], id);
}

TEST_F(AnalyticsTest, WithoutADirectoryKeepsTheNewestMegabyteInMemory) {
    Analytics::DesignEvent("first");
    ASSERT_EQ(Analytics::MemoryLines().size(), 1u);
    const std::string id(1000, 'y');
    // About 2.1 MB, twice what memory keeps, so the event named first must have been dropped.
    for (int i = 0; i < 2000; ++i) Analytics::DesignEvent(id);
    size_t bytes = 0;
    for (const auto& line : Analytics::MemoryLines()) bytes += line.size();
    EXPECT_LE(bytes, Analytics::kMaxLogBytes);
    EXPECT_NE(Analytics::MemoryLines().front().find(id), std::string::npos) << "the oldest went first";
}

TEST_F(AnalyticsTest, AnUnwritableLogFallsBackToMemoryWithOneError) {
    TempDir dir;
    Analytics::OpenLog(std::filesystem::path(dir.path()) / "missing-folder");
    LogCapture log;
    Analytics::DesignEvent("a");
    Analytics::DesignEvent("b");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(Analytics::MemoryLines().size(), 2u);
}

// A FIFO at events.jsonl hung the game at its first event, and a link there
// made events append to any file outside the data folder. Put there before
// the log opens or while it runs, neither is written; the events stay in
// memory with one error. A link that stays in the folder is followed.
TEST_F(AnalyticsTest, OnlyARegularFileInTheDataFolderTakesTheEvents) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        void (*place)(const fs::path& log, const fs::path& outside);
        bool written;  // to the file the name leads to
    } cases[] = {
        {"a FIFO", [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, false},
        {"a link out of the folder",
         [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside / "victim", log); }, false},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }, false},
        {"a link inside the folder",
         [](const fs::path& log, const fs::path&) {
             std::ofstream(log.parent_path() / "kept.jsonl");
             fs::create_symlink("kept.jsonl", log);
         },
         true},
    };
    for (const auto& c : cases) {
        for (const bool beforeOpen : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (beforeOpen ? ", before the log opens" : ", while it runs"));
            Analytics::CloseLog();
            const TempDir dir, outside;
            const fs::path log = fs::path(dir.path()) / "events.jsonl";
            std::ofstream(fs::path(outside.path()) / "victim") << "someone's file\n";
            if (beforeOpen) c.place(log, outside.path());
            LogCapture errors;
            Analytics::OpenLog(dir.path());
            if (!beforeOpen) c.place(log, outside.path());
            Analytics::DesignEvent("a");
            Analytics::DesignEvent("b");
            EXPECT_EQ(ReadFile(fs::path(outside.path()) / "victim"), "someone's file\n");
            if (c.written) {
                EXPECT_EQ(Lines(fs::path(dir.path()) / "kept.jsonl").size(), 2u);
                EXPECT_TRUE(Analytics::MemoryLines().empty());
            } else {
                EXPECT_EQ(Analytics::MemoryLines().size(), 2u);
                // Said once: at the open, or at the first event.
                EXPECT_EQ(errors.Texts(LogLevel::Error).size(), 1u);
            }
        }
    }
}

// A killed process can leave the last line cut off; the next event joined it
// and was lost to any reader of lines.
TEST_F(AnalyticsTest, ALastLineCutOffDoesNotSwallowTheNextEvent) {
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut off" : "whole");
        Analytics::CloseLog();
        const TempDir dir;
        const std::filesystem::path file = std::filesystem::path(dir.path()) / "events.jsonl";
        const std::string first = R"({"time":1.0,"kind":"design","id":"first","values":{}})";
        std::ofstream(file) << (cut ? first.substr(0, 20) : first + "\n");
        Analytics::OpenLog(dir.path());
        Analytics::DesignEvent("next");
        const auto lines = Lines(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], cut ? first.substr(0, 20) : first);
        EXPECT_EQ(nlohmann::json::parse(lines[1])["id"], "next");
    }
}

// When the full log cannot be moved aside, the error named the log, not the
// old file that was in the way.
TEST_F(AnalyticsTest, AFailedRotationNamesTheFileInTheWay) {
    const TempDir dir;
    const std::filesystem::path old = std::filesystem::path(dir.path()) / "events.jsonl.1";
    std::filesystem::create_directories(old / "in-the-way");
    std::ofstream(std::filesystem::path(dir.path()) / "events.jsonl")
        << std::string(Analytics::kMaxLogBytes - 10, 'x') << "\n";
    Analytics::OpenLog(dir.path());
    LogCapture log;
    Analytics::DesignEvent("over the bound");
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("moving it to " + old.string()), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    EXPECT_EQ(Analytics::MemoryLines().size(), 1u);
}

// An id that is not UTF-8 made writing the line throw, which ended the game.
TEST_F(AnalyticsTest, AnIdThatIsNotUtf8IsWrittenWithReplacements) {
    const TempDir dir;
    Analytics::OpenLog(dir.path());
    Analytics::DesignEvent("bad \xff byte");
    const auto lines = Lines(std::filesystem::path(dir.path()) / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], "bad \xef\xbf\xbd byte");
}
}  // namespace
