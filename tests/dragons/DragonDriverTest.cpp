// A player's session through the headless driver: an egg bought in the
// scene, the dragon levelled in its window, two maps bought and visited, and
// the first map found again as it was left.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunRailmine.h"

namespace {
TEST(DragonDriver, EggLevelsMapsAndBackAgain) {
    // The values set before boot give enough money for everything, and give map 0 three cars and a
    // track of level 3, which the last dump must show again. Map2 is tapped twice, first to buy it
    // and then to go there, while the single tap on Map1 only buys it.
    const RunResult r = RunRailmine("--script -", R"(set-int TutorialID 4
set-string MONEY 500000000000
set-string MinecarInfo_0_mineCarIndex {"target":[0,1,2]}
set-int CONTENTLEVEL_MineCar_0 3
boot
run 2
tap MainWindow:bg/Btn_dragons
run 1.5
tap Buy:BuyEgg1/Canvas/Upgrade
run 2
tap DragonsWindow:bg/Dragonslider/btn
run 1
ad complete
run 0.5
tap DragonsWindow:bg/Dragonslider/btn
run 1
dump
tap MainWindow:bg/btn_Gem
run 1.5
tap MainWindow:bg/Buttn_map
run 1
read MapWindow:bg/box_bg/Map2/Btn/Text_money
tap MapWindow:bg/box_bg/Map1/Btn
tap MapWindow:bg/box_bg/Map2/Btn
tap MapWindow:bg/box_bg/Map2/Btn
run 2
dump
tap MapWindow:bg/box_bg/Map0/Btn
run 2
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    // Three dumps and one read give four lines in script order: the dragon at level 3, the price
    // text, map 2, and map 0 again.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const auto& levelled = lines[0];
    EXPECT_EQ(levelled["dragon"]["level"], 3);
    EXPECT_EQ(levelled["dragon"]["egg"], 1);
    EXPECT_EQ(levelled["dragon"]["incomeBonus"], 3.0);
    EXPECT_EQ(lines[1]["text"], "400B");
    const auto& away = lines[2];
    EXPECT_EQ(away["map"], 2);
    EXPECT_EQ(away["maps"]["locks"], nlohmann::json::parse("[false,false,false]"));
    // Dragon, track level and cars are kept per map, so map 2 starts with no dragon and car 0
    // alone.
    EXPECT_EQ(away["dragon"]["level"], 0);
    EXPECT_EQ(away["tracks"]["MineCar"]["level"], 0);
    EXPECT_EQ(away["tracks"]["MineCar"]["price"], 20 * 2500000000.0);
    EXPECT_EQ(away["cars"]["owned"], nlohmann::json::parse("[0]"));
    const auto& back = lines[3];
    EXPECT_EQ(back["map"], 0);
    EXPECT_EQ(back["dragon"]["level"], 3);
    EXPECT_EQ(back["dragon"]["egg"], 1);
    EXPECT_EQ(back["tracks"]["MineCar"]["level"], 3);
    EXPECT_EQ(back["cars"]["owned"], nlohmann::json::parse("[0,1,2]"));
    const double spent = levelled["money"].get<double>() - away["money"].get<double>();
    // Map2's price is 4e11 in single precision: floats of that size lie 32768 apart, and the
    // nearest is 8192 lower, 399999991808. Income between the two dumps makes the difference
    // smaller, so the slack is on the lower bound alone.
    EXPECT_GE(spent, 8000000 + 399999991808.0 - 1000) << "both maps paid, less what the cars dug meanwhile";
    EXPECT_LE(spent, 8000000 + 399999991808.0);
}
}  // namespace
