// Every child path the windows look up, with the component they expect there,
// exists in the shipped window templates.

#include "game/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using WindowTemplatesTest = EngineFixture;

// One row of the check: a path below the window's root and what has to be found there. An empty
// path means the node the search starts from.
struct Lookup {
    std::string path;
    std::string type;  // a registered component type, or "" for a bare node
};

// The parts below each bottom button, with paths relative to the button; the first row is the
// button itself. Names are spelled as the templates spell them, "vedio" included, so correcting
// one only here makes its lookup fail.
const std::vector<Lookup> kBottomButton = {
    {"", "Button"}, {"gray", ""}, {"Text_coin", "Text"}, {"vedio", "Button"}, {"Text_max", ""}, {"tip_arrow", ""},
};

std::vector<Lookup> MainWindowLookups() {
    // A row holds one type, so a node that needs two components, such as bg/btn_Gem, has two rows.
    std::vector<Lookup> paths = {
        {"bg", ""},
        {"bg/btnDoubleSpeed", "Button"},
        {"bg/Coin", ""},
        {"bg/Coin/Icon", "Image"},
        {"bg/Coin/Text", "Text"},
        {"bg/Coin/Income/Text", "Text"},
        {"bg/content", ""},
        {"bg/Btn_dragons", "Button"},
        {"bg/Btn_dragons", "RectTransform"},
        {"bg/btn_Gem", "Button"},
        {"bg/btn_Gem", "RectTransform"},
        {"bg/Buttn_map", "Button"},
        {"bg/Btn_dragons/tip_arrow (1)", ""},
        {"bg/car", ""},
        {"bg/car/car_box/box", "Animator"},
        {"bg/car/car_box/box/car1", ""},
        {"bg/car/car_box/box/car2", ""},
        {"bg/car/car_box/box/car2/car", "RectTransform"},
        {"bg/LeftBtn/carvip/CD/Text", "Text"},
        {"bg/LeftBtn/Boost/Text", "Text"},
        {"bg/LeftBtn/Income/Text", "Text"},
        {"bg/FlyReward", ""},
        {"bg/LeftBtn/carvip/Btn_free", "Button"},
        {"bg/Btn_settings", "OpenWindowButton"},
        {"bg/newcar", ""},
        {"bg/newcar/car_box/box/car2/car", "RectTransform"},
        {"bg/newcar/car_box/box/car2/Excavator/Excavator", "MeshRenderer"},
        {"bg/newcar/car_box/box/car2/Excavator/Excavator/Excavator_Arm_1B", "MeshRenderer"},
    };
    // Gives every button the same set of parts. An empty part path adds no slash: Btn_merge yields
    // "bg/content/Btn_merge" for the button and "bg/content/Btn_merge/gray" for its cover.
    for (const char* button : {"Btn_buycar", "Btn_merge", "Btn_route", "Btn_railway"})
        for (const Lookup& part : kBottomButton)
            paths.push_back(
                {std::string("bg/content/") + button + (part.path.empty() ? "" : "/" + part.path), part.type});
    // Each car display: one child per map, under each one per car level.
    for (const char* display : {"bg/car/car_box/box/car1/car0", "bg/car/car_box/box/car1/car2",
                                "bg/car/car_box/box/car2/car", "bg/newcar/car_box/box/car2/car"})
        for (const char* car : {"/Map0/Lv0", "/Map1/Lv6", "/Map2/Lv3"})
            paths.push_back({std::string(display) + car, "Image"});
    return paths;
}

TEST_F(WindowTemplatesTest, EveryPathTheWindowsLookUpIsThere) {
    // Has to run before the loop, which builds templates with the game's components and looks
    // their types up by name.
    RegisterGameComponents();
    const struct {
        // Joined to "ui/Win_" to name the template, so "ShopWindow" loads "ui/Win_ShopWindow".
        const char* key;
        std::vector<Lookup> paths;
    } windows[] = {
        {"MainWindow", MainWindowLookups()},
        {"ZetMsgTipWindow",
         {{"", "ZetMsgTipWindow"},
          {"Root/imgBG/txtTitle", "Text"},
          {"Root/imgBG", "Animator"},
          {"Root/btnClose", "Button"}}},
        {"RateWindow", {{"", "RateWindow"}, {"bg/Btn_no", "Button"}, {"bg/Btn_yes", "Button"}}},
        {"BlackWindow", {{"", "BlackWindow"}}},
        {"LoadingWindow", {{"", "LoadingWindow"}}},
        {"PauseWindow", {{"", "PauseWindow"}}},
        {"SettingWindow", {{"", "SettingWindow"}}},
        {"ShopWindow", {{"", "ShopWindow"}}},
        {"SignWindow", {{"", "SignWindow"}}},
        {"BattleWindow", {{"", "BattleWindow"}}},
        {"GameOverWindow", {{"", "GameOverWindow"}}},
        {"KeysWindow", {{"", "KeysWindow"}, {"bg/btnClose", "Button"}, {"bg/Keys/Keys", "Text"}, {"bg/Keys/What", "Text"}}},
        {"OptionsWindow",
         {{"", "OptionsWindow"},
          {"bg/btnClose", "Button"},
          {"bg/Sound/Btn", "Button"},
          {"bg/Sound/Btn/Text", "Text"},
          {"bg/Motion/Btn", "Button"},
          {"bg/Motion/Btn/Text", "Text"},
          {"bg/Keys/Keys", "Text"},
          {"bg/Keys/What", "Text"}}},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.key);
        // Made before the template is built and anew for each window, so an error logged while
        // building is caught and counted against the right window.
        LogCapture log;
        Node* root = SceneTemplate::Instantiate(std::string("ui/Win_") + window.key);
        ASSERT_NE(root, nullptr);
        // Asks for the base type, so any component on the root will do. The rows with an empty
        // path then name the exact one; MainWindow has no such row, so this is the only check of
        // its root.
        EXPECT_NE(root->GetComponent<Component>(), nullptr);
        for (const Lookup& lookup : window.paths) {
            const Node* node = root->Find(lookup.path);
            // A missing node ends the whole test, since the lookup below needs it, and the windows
            // after this one go unchecked. A missing component is only recorded, and the loop goes
            // on.
            ASSERT_NE(node, nullptr) << lookup.path;
            if (lookup.type.empty()) continue;
            const ComponentType* type = ComponentRegistry::Get().Find(lookup.type);
            // Tells a type name the registry doesn't know, such as a misspelled one in the table,
            // from a component missing on the node.
            ASSERT_NE(type, nullptr) << lookup.type;
            EXPECT_NE(type->FindOn(*node), nullptr) << lookup.path << " has no " << lookup.type;
        }
        // The message is evaluated only when the check fails, so front() is reached only when
        // there is at least one error to show.
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    }
}
}  // namespace
