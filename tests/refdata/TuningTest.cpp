// Tuning files: the economy's numbers the balancing tool plays, read from
// `key = value` lines over the shipped ones.

#include "refdata/Tuning.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Blank lines and comments set nothing, whether they are indented or end in CR LF, so the result
// has to equal a default-constructed Tuning.
TEST(Tuning, NothingSetIsTheShippedNumbers) {
    for (const char* text : {"", "\n\n", "# only a comment\n   \n\t# another\r\n"}) {
        std::string error;
        const auto tuning = ReadTuning(text, "empty.txt", error);
        // An ASSERT, because the next line dereferences the result; the reader's own message is
        // printed if it refused.
        ASSERT_TRUE(tuning) << error;
        EXPECT_TRUE(*tuning == Tuning()) << text;
    }
    // The numbers the game is known by, from the tables that the rules used to work out.
    const Tuning shipped;
    EXPECT_EQ(shipped.carPay[6], 15600);
    EXPECT_EQ(shipped.dragonPrice[0], 1000);
    EXPECT_EQ(shipped.dragonIncome[50], 1600);
    // The nearest single-precision value to 4e11: floats of that size lie 32768 apart, and
    // 12207031 * 32768 = 399999991808. The multiplier below, 2.5e9, is a multiple of its spacing
    // of 256 and so stays exact.
    EXPECT_EQ(shipped.mapPrice[2], 399999991808.0);
    EXPECT_EQ(shipped.mapMultiplier[2], 2500000000.0);
}

// Covers the accepted spellings too: spaces around `=` or none, a comment after the value, an
// exponent, and two settings parted by LF or CR LF. Two cases also look at a neighbour: setting
// car.Pay[3] leaves row 2 at 25, and setting one ads key leaves adFillDelay unset.
TEST(Tuning, EachKindOfKeyIsSet) {
    const struct {
        const char* text;
        // Takes the whole Tuning rather than one field, so a case can check several values, or
        // that another one did not move.
        std::function<bool(const Tuning&)> holds;
    } cases[] = {
        {"car.Pay[3] = 140", [](const Tuning& t) { return t.carPay[3] == 140 && t.carPay[2] == 25; }},
        {"price.MineCar.step=22  # a comment after", [](const Tuning& t) { return t.mineCarStep == 22; }},
        {"  price.Railway.growth = 1e4 ", [](const Tuning& t) { return t.railwayGrowth == 10000.0f; }},
        {"dragon.Income[50] = 2000", [](const Tuning& t) { return t.dragonIncome[50] == 2000.0f; }},
        {"map.Price[1] = 1e7\nmap.Multiplier[1] = 1000",
         [](const Tuning& t) { return t.mapPrice[1] == 1e7 && t.mapMultiplier[1] == 1000; }},
        {"offline.cap_s = 7200", [](const Tuning& t) { return t.offlineCapSeconds == 7200; }},
        {"boost.speed_s = 300\r\nfly.interval_s = 45",
         [](const Tuning& t) { return t.speedBoostSeconds == 300 && t.flyIntervalSeconds == 45; }},
        {"ads.interstitialInterval = 120",
         [](const Tuning& t) { return t.adInterstitialInterval == 120.0f && !t.adFillDelay; }},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto tuning = ReadTuning(c.text, "t.txt", error);
        ASSERT_TRUE(tuning) << c.text << ": " << error;
        EXPECT_TRUE(c.holds(*tuning)) << c.text;
    }
}

TEST(Tuning, ABadLineIsRefusedWithTheFileTheLineAndTheKey) {
    const struct {
        const char* text;
        // A part of the expected message, not all of it; some cases leave out the file and line.
        const char* says;
    } cases[] = {
        {"# fine\ncar.pay[3] = 1", "t.txt:2: car.pay[3]: no such key"},
        {"price.egg = cheap", "t.txt:1: price.egg: 'cheap' is not a number"},
        {"price.egg = ", "t.txt:1: price.egg: '' is not a number"},
        {"price.egg = 1e999", "t.txt:1: price.egg: '1e999' is not a number"},
        {"price.egg = nan", "t.txt:1: price.egg: 'nan' is not a number"},
        {"price.egg = 5 5", "t.txt:1: price.egg: '5 5' is not a number"},
        {"price.egg = -1", "t.txt:1: price.egg: -1 is out of range (0 <= value <= 1e+300)"},
        {"price.MineCar.step = 2.5", "t.txt:1: price.MineCar.step: 2.5 is out of range (0 <= value <= 1000000, a whole number)"},
        {"map.Multiplier[0] = 0", "t.txt:1: map.Multiplier[0]: 0 is out of range (0 < value <= 1e+100)"},
        {"ads.rewardedSeconds = 601", "ads.rewardedSeconds: 601 is out of range (0 <= value <= 600)"},
        {"car.Pay[8] = 1", "t.txt:1: car.Pay[8]: no row 8; the rows are 0 to 7"},
        {"map.Price[0] = 1", "map.Price[0]: no row 0; the rows are 1 to 2"},
        {"car.Pay = 1", "t.txt:1: car.Pay: a table's cell names its row: car.Pay[0..7]"},
        {"car.Pay[x] = 1", "car.Pay[x]: a row is a whole number in brackets"},
        {"price.egg[1] = 1", "price.egg[1]: price.egg is one number, not a table"},
        {"\n\nprice.egg 600", "t.txt:3: 'price.egg 600' is no setting: write key = value"},
        {"price.egg = 600\n\nprice.egg = 700", "t.txt:3: price.egg: set already on line 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadTuning(c.text, "t.txt", error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

// The list of keys names every table with its rows and every constant with its range.
TEST(Tuning, TheKeysAreListedWithTheirRanges) {
    // Joined one key to a line and searched as text, so an entry may carry more than the name
    // looked for. Row ranges include both ends: `car.Pay[0..7]` is eight rows, which is why row 8
    // is refused above.
    std::string all;
    for (const std::string& key : TuningKeys()) all += key + "\n";
    for (const char* named : {"car.Pay[0..7]", "dragon.Price[0..50]", "dragon.Income[0..50]", "map.Price[1..2]",
                              "price.egg", "offline.cap_s", "boost.double_s", "ads.fillDelay"})
        EXPECT_NE(all.find(named), std::string::npos) << named << " in\n" << all;
}
