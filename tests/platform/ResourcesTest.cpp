/*
 * Checks how asset files are found by a path without extension below an assets root and a
 * generated root, and how a descriptor is read up to a bound. The roots are static state of the
 * class under test: the fixture points the first at the test data before each test and clears both
 * afterwards, so a test may set its own without the next one seeing them. Refusals are counted
 * through a LogCapture, which has to exist before the load that logs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/resources/Resources.h"
#include "platform/services/FolderFile.h"
#include "platform/services/Log.h"
#include "support/RunRailmine.h"

namespace {
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets"); }
    void TearDown() override {
        Resources::SetRoot({});
        Resources::SetGeneratedRoot({});
    }
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("refdata/sample"), "id\tname\n1\tone\n");
    EXPECT_FALSE(Resources::LoadText("refdata/missing"));
    // The type takes part in the lookup: the same path that loads as a text does not exist as a
    // template.
    EXPECT_FALSE(Resources::Exists("refdata/sample", ResourceType::Template));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
    for (const char* path : {"../secret", "refdata/../../x", "/etc/passwd", "", "a//b", "a\\b", "./refdata/sample"}) {
        // A new capture for each path ties the one error to that path. The last path would name an
        // existing file once normalised, and is refused all the same.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << path;
    }
}

TEST_F(ResourcesTest, LooksInTheGeneratedRootAfterTheAssetsRoot) {
    const std::filesystem::path generated = std::filesystem::path(::testing::TempDir()) / "generated-assets";
    std::filesystem::create_directories(generated / "refdata");
    // The same path exists in the assets root with other text, so the first expectation below
    // shows which root wins.
    std::ofstream(generated / "refdata/sample.txt") << "made";
    std::ofstream(generated / "refdata/made.txt") << "made";
    Resources::SetGeneratedRoot(generated);

    EXPECT_EQ(Resources::LoadText("refdata/sample"), "id\tname\n1\tone\n");
    EXPECT_EQ(Resources::LoadText("refdata/made"), "made");
    EXPECT_FALSE(Resources::LoadText("refdata/missing"));
}

TEST_F(ResourcesTest, AFileLargerThanItsTypeMayBeIsRefused) {
    const TempDir root;
    Resources::SetRoot(root.path());
    // Exactly the bound, 1048576 tabs. The second file adds one newline, which makes the 1048577
    // bytes in the message.
    const std::string table(Resources::MaxFileSize(ResourceType::Text), '\t');
    // These files have no extension, yet a text load finds them, which is why the error names /big
    // without one.
    std::ofstream(root.path() + "/fits") << table;
    std::ofstream(root.path() + "/big") << table << '\n';
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("fits"), table);
    EXPECT_FALSE(Resources::LoadText("big"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Resources: " + root.path() +
                                       "/big is 1048577 bytes, more than the 1048576 a text may have"});
}

// Links out of the assets folder were followed: a kernel file that reports
// size 0 was read whole past the 1 MiB bound. A link is followed only to a
// place inside an asset folder, and only regular files are read.
TEST_F(ResourcesTest, OnlyRegularFilesInsideTheAssetFoldersAreRead) {
    namespace fs = std::filesystem;
    const TempDir root, outside;
    Resources::SetRoot(root.path());
    std::ofstream(root.path() + "/inside.txt") << "ours";
    std::ofstream(outside.path() + "/secret.txt") << "not ours";
    fs::create_directory(outside.path() + "/refdata");
    std::ofstream(outside.path() + "/refdata/units.txt") << "not ours either";
    // A link whose target stays under the root still loads.
    fs::create_symlink(root.path() + "/inside.txt", root.path() + "/alias.txt");
    fs::create_symlink(outside.path() + "/secret.txt", root.path() + "/secret.txt");
    fs::create_symlink("/proc/self/maps", root.path() + "/kernel.txt");
    // Here the folder is the link and units.txt itself is a regular file, so looking at the last
    // part of the path alone would let it through.
    fs::create_symlink(outside.path() + "/refdata", root.path() + "/refdata");
    const struct {
        const char* path;
        const char* loads;  // none: refused with one error
    } cases[] = {
        {"inside", "ours"}, {"alias", "ours"}, {"secret", nullptr}, {"kernel", nullptr}, {"refdata/units", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        const auto text = Resources::LoadText(c.path);
        if (c.loads) {
            EXPECT_EQ(text, std::optional<std::string>(c.loads));
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        } else {
            EXPECT_FALSE(text);
            // Asserted, because the next line indexes the first error.
            ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
            EXPECT_NE(log.Texts(LogLevel::Error)[0].find("it leads out of its folder"), std::string::npos)
                << log.Texts(LogLevel::Error)[0];
        }
    }
}

// The bound is the bytes read: a pipe reports no size at all. What is
// written fits the pipe's buffer, so no writer has to wait for the reader.
TEST(FolderFile, ReadsAtMostTheBoundWhateverTheSizeReported) {
    // One byte over the bound is enough to refuse (100 against 99), and reading nothing with a
    // bound of 0 succeeds with an empty text.
    for (const auto& [bytes, most, reads] :
         {std::tuple{100, 100, true}, {100, 99, false}, {0, 0, true}, {60000, 50000, false}}) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const std::string text(static_cast<size_t>(bytes), 'x');
        // The write end is closed before the read: a pipe reports its end only when no writer is
        // left, and the read would otherwise block.
        ASSERT_EQ(::write(pipe[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(pipe[1]);
        std::string error;
        const auto read = FolderFile::ReadAtMost(pipe[0], static_cast<size_t>(most), error);
        ::close(pipe[0]);
        EXPECT_EQ(read.has_value(), reads) << bytes << " bytes, at most " << most;
        if (read) {
            EXPECT_EQ(*read, text);
        } else {
            EXPECT_EQ(error, "more than " + std::to_string(most) + " bytes");
        }
    }
}
}  // namespace
