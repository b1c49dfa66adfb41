/*
 * Checks how resource paths are turned into files: by type, without an extension, first in the
 * assets root and then in the generated one. Paths of a refused form and files over the size limit
 * give no text and log an error. Both roots are shared by the whole process, so the fixture sets
 * them anew for each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/RunRailmine.h"

namespace {
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets"); }
    // Clears both roots, though only some tests set the generated one, so that no folder of one
    // test is searched in the next.
    void TearDown() override {
        Resources::SetRoot({});
        Resources::SetGeneratedRoot({});
    }
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("refdata/sample"), "id\tname\n1\tone\n");
    EXPECT_FALSE(Resources::LoadText("refdata/missing"));
    // Existence depends on the type: the name is there as a text, but not as a template.
    EXPECT_FALSE(Resources::Exists("refdata/sample", ResourceType::Template));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
    // The last path would lead to an existing file and is refused all the same, so the form of the
    // path decides, not where it ends.
    for (const char* path : {"../secret", "refdata/../../x", "/etc/passwd", "", "a//b", "a\\b", "./refdata/sample"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << path;
    }
}

TEST_F(ResourcesTest, LooksInTheGeneratedRootAfterTheAssetsRoot) {
    const std::filesystem::path generated = std::filesystem::path(::testing::TempDir()) / "generated-assets";
    std::filesystem::create_directories(generated / "refdata");
    // The same name as in the assets root with other contents, which shows which root wins.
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
    // Exactly the limit, 1048576 bytes, must load; the newline added to the second file makes
    // 1048577 and is one too many.
    const std::string table(Resources::MaxFileSize(ResourceType::Text), '\t');
    std::ofstream(root.path() + "/fits") << table;
    std::ofstream(root.path() + "/big") << table << '\n';
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("fits"), table);
    EXPECT_FALSE(Resources::LoadText("big"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Resources: " + root.path() +
                                       "/big is 1048577 bytes, more than the 1048576 a text may have"});
}
}  // namespace
