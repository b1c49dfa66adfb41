/*
 * Loads windows, prefabs, sprites, sounds, materials and table texts through LocalAssetMgr from
 * the test data folder. The tests check the path each loader builds from a short name, the content
 * it hands back, and the messages logged when it fails. A failed load gives an empty result and
 * does not throw, so the log is where the reason is found.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "refdata/LocalAssetMgr.h"

namespace {
class LocalAssetMgrTest : public ::testing::Test {
protected:
    // The root is static state that every load goes through. It is set before each test and
    // cleared after it, so no later test reads from this folder by accident.
    void SetUp() override { Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets"); }
    void TearDown() override { Resources::SetRoot({}); }

    const LocalAssetMgr& assets = LocalAssetMgr::Instance();
};

TEST_F(LocalAssetMgrTest, TemplatesComeFromTheirFoldersAsParsedTrees) {
    LogCapture log;
    // Load_UI puts both the folder and the "Win_" prefix before the name, while Load_UIPrefab and
    // Load_Prefab add only their folder.
    const auto window = assets.Load_UI("MainWindow");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->path, "ui/Win_MainWindow");
    EXPECT_EQ(window->root["children"][0]["name"], "Top");
    ASSERT_TRUE(assets.Load_UIPrefab("WindowMask"));
    EXPECT_EQ(assets.Load_UIPrefab("WindowMask")->path, "ui/Prefab/WindowMask");
    ASSERT_TRUE(assets.Load_Prefab("Particle/Text_Income"));
    EXPECT_EQ(assets.Load_Prefab("Particle/Text_Income")->path, "Prefab/Particle/Text_Income");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(LocalAssetMgrTest, MissingOrMistypedAssetsLogTheirFullPath) {
    // Where two messages are expected, the first gives the cause found while reading and the
    // second comes from the loader with the full path. In the last case "Atlas/../refdata/sample"
    // is refused although it would end up inside the assets folder again, so the ".." itself is
    // not accepted there.
    const struct {
        std::function<bool()> load;
        std::vector<std::string> errors;
    } cases[] = {
        {[&] { return bool(assets.Load_UI("NoSuchWindow")); }, {"Failed UIPrb_Local from ui/Win_NoSuchWindow"}},
        {[&] { return bool(assets.Load_UIPrefab("WindowClose")); },
         {"Failed Load_UIPrefab from ui/Prefab/WindowClose"}},
        {[&] { return bool(assets.Load_Prefab("Bg/Nothing")); }, {"Failed Load_UIPrefab from Prefab/Bg/Nothing"}},
        {[&] { return bool(assets.Load_Prefab("Particle/List")); },
         {"Prefab/Particle/List.json: a template is a JSON object", "Failed Load_UIPrefab from Prefab/Particle/List"}},
        // A text at a sprite's path is not a sprite.
        {[&] { return bool(assets.Load_UISprite("Pack", "Label")); },
         {"Load_UISprite: sprite = Atlas/Pack/Label, failed!"}},
        {[&] { return bool(assets.Load_UISprite("Pack", "Broken")); },
         {"Resources: the sprite \"Atlas/Pack/Broken\" is not in its file format",
          "Load_UISprite: sprite = Atlas/Pack/Broken, failed!"}},
        {[&] { return bool(assets.Load_Music("Nothing")); }, {"Failed Load_Music from Sound/Nothing"}},
        {[&] { return bool(Orvel::LocalAssetMgr::Instance().Load_Material("Nothing")); },
         {"Failed Load_Material from Material/Nothing"}},
        {[&] { return bool(assets.Load_UISprite("..", "refdata/sample")); },
         {"Resources: refused the path \"Atlas/../refdata/sample\" (it must stay inside the assets folder)",
          "Load_UISprite: sprite = Atlas/../refdata/sample, failed!"}},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps one case's errors out of the next comparison.
        LogCapture log;
        EXPECT_FALSE(c.load());
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
    }
}

TEST_F(LocalAssetMgrTest, SpritesSoundsAndMaterialsKeepTheirPathAndContent) {
    const auto sprite = assets.Load_UISprite("Pack", "Coin");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path, "Atlas/Pack/Coin");
    // A PNG file begins with these four bytes. The escape stops at 0x89 because P is not a
    // hexadecimal digit.
    EXPECT_TRUE(sprite->png.starts_with("\x89PNG"));
    const auto sound = assets.Load_Music("Coin");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->path, "Sound/Coin");
    const auto material = Orvel::LocalAssetMgr::Instance().Load_Material("Gold");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->path, "Material/Gold");
    // Material fields stay JSON values, so the number is compared as a double and matches the
    // literal exactly.
    EXPECT_EQ(material->fields["color"][1], 0.84);
}

TEST_F(LocalAssetMgrTest, RefDataCallsBackInEitherCase) {
    std::vector<std::optional<TextAsset>> received;
    auto keep = [&](const std::optional<TextAsset>& text) { received.push_back(text); };
    LogCapture log;
    // The callback has run by the time the call returns, once for each load. A missing file still
    // calls back, with nullopt, so a caller that waits for the answer is not left hanging.
    assets.Load_RefData("sample", keep);
    assets.Load_RefData("nothing", keep);
    ASSERT_EQ(received.size(), 2u);
    ASSERT_TRUE(received[0]);
    EXPECT_EQ(received[0]->name, "sample");
    EXPECT_EQ(received[0]->text, "id\tname\n1\tone\n");
    EXPECT_FALSE(received[1]);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Failed Load_RefData from refdata/nothing"});
}
}  // namespace
