#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"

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
    EXPECT_FALSE(Resources::Exists("refdata/sample", ResourceType::Template));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
    for (const char* path : {"../secret", "refdata/../../x", "/etc/passwd", "", "a//b", "a\\b", "./refdata/sample"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << path;
    }
}
TEST_F(ResourcesTest, LooksInTheGeneratedRootAfterTheAssetsRoot) {
    const std::filesystem::path generated = std::filesystem::path(::testing::TempDir()) / "generated-assets";
    std::filesystem::create_directories(generated / "refdata");
    std::ofstream(generated / "refdata/sample.txt") << "made";
    std::ofstream(generated / "refdata/made.txt") << "made";
    Resources::SetGeneratedRoot(generated);

    EXPECT_EQ(Resources::LoadText("refdata/sample"), "id\tname\n1\tone\n");
    EXPECT_EQ(Resources::LoadText("refdata/made"), "made");
    EXPECT_FALSE(Resources::LoadText("refdata/missing"));
}
}  // namespace
