// The arena's fighting, played through the driver: the towers shoot while the
// pointer is held, the enemies' health falls, and the same script reads the
// same health on every run.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunRailmine.h"

namespace {
constexpr const char* kHold = R"(demo arena
boot
frames 1
dump
pointer-down 375 300
run 2
dump
pointer-up
run 3
dump
run 2
dump
)";

TEST(ArenaCombat, HoldingThePointerShootsTheEnemiesDown) {
    const RunResult r = RunRailmine("--script -", kHold);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 4u) << r.out;
    const char* enemies[] = {"Enemy0", "Enemy1", "Enemy2"};

    const auto& before = dumps[0];
    for (const char* name : enemies)
        EXPECT_EQ(before["enemies"][name],
                  (nlohmann::json{{"health", 10.0}, {"healthMax", 10.0}, {"standing", true}, {"downs", 0}}))
            << name;
    EXPECT_EQ(before["log"], nlohmann::json::array()) << "nothing shoots until the pointer is held";

    // Each tower has its nearest enemy: the arrows Enemy0, the cloud Enemy1, the fire Enemy2.
    const auto& held = dumps[1];
    for (const char* name : enemies) EXPECT_LT(held["enemies"][name]["health"], 10.0) << name;
    EXPECT_EQ(held["bullets"]["CharFire"], 1) << "the beam burns while held";
    EXPECT_GE(held["bullets"]["CharArrow"], 1);
    // The towers' hits, and the arrows of the enemy with a muzzle striking the walker.
    std::map<std::string, int> lines;
    for (const auto& line : held["log"])
        ++lines[line["level"].get<std::string>() + " " + line["text"].get<std::string>()];
    EXPECT_GT(lines["info Enemy Damaged"], 0);
    EXPECT_GT(lines["info Char Damaged"], 0);
    EXPECT_EQ(lines.size(), 2u) << held["log"];

    // Let go, the beam goes out at once and what was in the air lands; then nothing more is shot.
    const auto& letGo = dumps[2];
    EXPECT_EQ(letGo["bullets"], (nlohmann::json{{"CharArrow", 0}, {"EnemyArrow", 0}, {"CharFire", 0}, {"CharPoi", 0}}));
    EXPECT_EQ(letGo["enemies"]["Enemy2"], held["enemies"]["Enemy2"]) << "only the fire reaches it";
    const auto& later = dumps[3];
    EXPECT_EQ(later["enemies"], letGo["enemies"]);
    EXPECT_EQ(later["log"], nlohmann::json::array());
}

TEST(ArenaCombat, TheSameScriptReadsTheSameHealth) {
    const RunResult first = RunRailmine("--script -", kHold);
    const RunResult second = RunRailmine("--script -", kHold);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
}

TEST(ArenaCombat, AKnockedDownEnemyStandsUpAgainAtFullHealth) {
    // Held long enough, the arrows take Enemy0's ten points; three seconds later it is back.
    const RunResult r = RunRailmine("--script -", R"(demo arena
boot
pointer-down 375 300
run 7
pointer-up
run 1.2
dump
run 3
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    EXPECT_EQ(dumps[0]["enemies"]["Enemy0"]["standing"], false) << dumps[0]["enemies"];
    EXPECT_EQ(dumps[0]["enemies"]["Enemy0"]["downs"], 1);
    EXPECT_EQ(dumps[1]["enemies"]["Enemy0"],
              (nlohmann::json{{"health", 10.0}, {"healthMax", 10.0}, {"standing", true}, {"downs", 1}}));
}

}  // namespace
