/*
 * Pins how typed values are encoded in the preference store, and what a read gives when the stored
 * value does not decode. The tests write through one side, LocalSave or the raw store, and look
 * through the other, so the stored form is checked as well as the round trip. Three outcomes are
 * kept apart: an absent key or one of another kind gives the caller's default, malformed text
 * gives zero or an empty container with a logged error, and both leave the stored value in place.
 * Only a later write replaces an unreadable value, after a copy is put under a key stamped by the
 * device clock.
 */
#include <fmt/format.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/services/DeviceClock.h"
#include "save/LocalSave.h"
#include "save/OrvelLocalSave.h"
#include "save/SaveKeys.h"
#include "support/EngineFixture.h"

// An enumeration named in keys, as the framework's TaskType is.
enum class KeyKind : int { None = 0, BestScore = 1 };
// The text beside each member is the key it is stored under, so changing a name here changes the
// key.
constexpr EnumMember<KeyKind> kKeyKindNames[] = {{KeyKind::None, "None"}, {KeyKind::BestScore, "BestScore"}};
// The parameter only selects the overload by its type; its value is not read. Standing in the
// enumeration's own namespace, outside the unnamed one below, lets argument-dependent lookup find
// it.
constexpr EnumNames<KeyKind> EnumNamesOf(KeyKind) { return kKeyKindNames; }

namespace {
using LocalSaveTest = EngineFixture;
// Asks for the current store at each call instead of keeping a reference, since a test may install
// a new store halfway through.
PreferenceStore& Store() { return PreferenceStore::Current(); }

// A stored int decides over the default, and only exactly 1 is true. The raw values are read with
// a default of true, so a false can come only from what is stored.
TEST_F(LocalSaveTest, BoolIsOneOrZeroAndOnlyOneReadsTrue) {
    LocalSave::SetBool("ISSHOW", true);
    EXPECT_EQ(Store().GetInt("ISSHOW", -1), 1);
    LocalSave::SetBool("ISSHOW", false);
    EXPECT_EQ(Store().GetInt("ISSHOW", -1), 0);
    for (int raw : {2, -1, 0}) {
        Store().SetInt("LOCK1", raw);
        EXPECT_FALSE(LocalSave::GetBool("LOCK1", true)) << raw;
    }
    EXPECT_TRUE(LocalSave::GetBool("LOCK2", true));
    EXPECT_FALSE(LocalSave::GetBool("LOCK0", false));
}

// A value of the wrong kind is not treated as malformed text: the default comes back and no error
// is logged. LOCK1 is read with both defaults to show that the result follows the default and not
// the stored "1".
TEST_F(LocalSaveTest, AKeyOfAnotherKindReadsAsTheDefaultAndStaysStored) {
    // As the store reads such a key: no stored text or int is there to decode.
    Store().SetString("LOCK1", "1");
    Store().SetFloat("LOCK2", 0);
    Store().SetInt("MONEY", 100);
    Store().SetFloat("OfflineDate", 5);
    LogCapture log;
    EXPECT_TRUE(LocalSave::GetBool("LOCK1", true));
    EXPECT_FALSE(LocalSave::GetBool("LOCK1", false));
    EXPECT_TRUE(LocalSave::GetBool("LOCK2", true));
    EXPECT_EQ(LocalSave::GetDouble("MONEY", 65), 65);
    EXPECT_EQ(LocalSave::GetInt64("OfflineDate", 7), 7);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(Store().GetString("LOCK1"), "1");
    EXPECT_EQ(Store().GetInt("MONEY"), 100);
}

// Order and duplicates survive, and an empty list is still written as an object with an empty
// array.
TEST_F(LocalSaveTest, ListsAreCompactJsonUnderTarget) {
    LocalSave::SetList<int>("k", {3, 1, 1});
    EXPECT_EQ(Store().GetString("k"), R"({"target":[3,1,1]})");
    EXPECT_EQ(LocalSave::GetList<int>("k"), (std::vector<int>{3, 1, 1}));
    LocalSave::SetList<int>("k", {});
    EXPECT_EQ(Store().GetString("k"), R"({"target":[]})");
    EXPECT_TRUE(LocalSave::GetList<int>("absent").empty());
    Store().SetString("blank", "");
    EXPECT_TRUE(LocalSave::GetList<int>("blank").empty());
}

// One bad element empties the whole list: `[1,"a"]` gives nothing, not a list of 1. Elements must
// be whole numbers that fit an int, so 1.5 and 4294967296, which is 2^32, are refused.
TEST_F(LocalSaveTest, AMalformedListReadsEmptyNamesTheKeyAndStaysStored) {
    for (const char* text : {"[1,2", "{}", "[1,2]", R"({"target":"x"})", R"({"target":[1,"a"]})", R"({"target":[1.5]})",
                             R"({"target":[4294967296]})", "null"}) {
        Store().SetString("MinecarInfo_0_mineCarIndex", text);
        LogCapture log;
        EXPECT_TRUE(LocalSave::GetList<int>("MinecarInfo_0_mineCarIndex").empty()) << text;
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << text;
        // `rfind(prefix, 0) == 0` is a starts-with test; the reason after the opening bracket is
        // left free to change.
        EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("LocalSave: \"MinecarInfo_0_mineCarIndex\" holds \"" +
                                                          std::string(text) + "\", which is not a list (",
                                                      0),
                  0u)
            << log.Texts(LogLevel::Error)[0];
        EXPECT_EQ(Store().GetString("MinecarInfo_0_mineCarIndex"), text);
    }
}

// Hostile sizes must end in the same empty list and single error as small mistakes, with neither a
// crash nor a huge log line.
TEST_F(LocalSaveTest, AListNestedDeepOrHugeReadsEmptyWithAShortError) {
    // 80000 levels of nesting: a reader that recursed once per level could run out of stack.
    const std::string deep = R"({"target":)" + std::string(80000, '[') + std::string(80000, ']') + "}";
    const std::string wide = R"({"target":[[)" + std::string(100000, '1') + "]]}";
    for (const std::string& text : {deep, wide, std::string(R"({"target":[1e400]})")}) {
        Store().SetString("MinecarInfo_0_mineCarIndex", text);
        LogCapture log;
        EXPECT_TRUE(LocalSave::GetList<int>("MinecarInfo_0_mineCarIndex").empty());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        // The texts run to 100000 characters and more, so the message cannot quote them whole.
        EXPECT_LT(log.Texts(LogLevel::Error)[0].size(), 500u) << log.Texts(LogLevel::Error)[0];
        EXPECT_EQ(Store().GetString("MinecarInfo_0_mineCarIndex"), text);
    }
}

// Keys are written in sorted order, whatever order they were given in, and each value sits at its
// key's index.
TEST_F(LocalSaveTest, MapsKeepEnumerationOrderAndReadTheShorterList) {
    LocalSave::SetDic<std::string, int>("d", {{"b", 2}, {"a", 1}});
    EXPECT_EQ(Store().GetString("d"), R"({"keys":["a","b"],"values":[1,2]})");
    // Three keys but two values: the pairs stop at the shorter list, so key 7 is dropped.
    Store().SetString("d", R"({"keys":[5,6,7],"values":[50,60]})");
    EXPECT_EQ((LocalSave::ReadDic<int, int>("d")), (std::map<int, int>{{5, 50}, {6, 60}}));
    // With a repeated key the first pair wins: 5 reads as 1, not 2.
    Store().SetString("d", R"({"keys":[5,5],"values":[1,2]})");
    EXPECT_EQ((LocalSave::ReadDic<int, int>("d")), (std::map<int, int>{{5, 1}}));
}

// The text is the shortest that reads back to the same double, so 0.1 is "0.1" with no trailing
// digits. Large values turn to an exponent at 1e15, while 999999999999999.9 just below it is still
// written out.
TEST_F(LocalSaveTest, MoneyTextRoundTripsExactlyWithAPointWhateverTheLocale) {
    // A decimal-comma locale, where the system has one, must change nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        double money;
        const char* text;
    } cases[] = {
        {65, "65"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-50, "-50"},
        {2500000000.0, "2500000000"},
        {1e300, "1e+300"},
        {123456789.123, "123456789.123"},
        {5e-324, "5e-324"},
        {999999999999999.9, "999999999999999.9"},
        {1e15, "1e+15"},
        {0.00001, "0.00001"},
        {0, "0"},
    };
    for (const auto& c : cases) {
        LocalSave::SetDouble("MONEY", c.money);
        EXPECT_EQ(Store().GetString("MONEY"), c.text);
        // Compared exactly, without a tolerance: money must not drift by being saved and loaded.
        EXPECT_EQ(LocalSave::GetDouble("MONEY", 0), c.money) << c.text;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

// Unreadable money reads as 0, not as the default; passing 65 tells the two apart. The number must
// take up the whole text apart from surrounding spaces: "12abc" and "1,5" fail, while " 42 ",
// "+7.25" and "1E3" are read.
TEST_F(LocalSaveTest, MoneyTextThatIsNoNumberReadsZeroWithAnError) {
    EXPECT_EQ(LocalSave::GetDouble("MONEY", 65), 65) << "absent gives the default";
    const struct {
        const char* text;
        double read;
        bool error;
    } cases[] = {
        {"abc", 0, true},    {"", 0, true},          {"1e999", 0, true},   {"-1e999", 0, true},
        {"inf", 0, true},    {"nan", 0, true},       {"12abc", 0, true},   {"1,5", 0, true},
        {" 42 ", 42, false}, {"+7.25", 7.25, false}, {"1E3", 1000, false},
    };
    for (const auto& c : cases) {
        Store().SetString("MONEY", c.text);
        LogCapture log;
        EXPECT_EQ(LocalSave::GetDouble("MONEY", 65), c.read) << c.text;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), c.error ? 1u : 0u) << c.text;
        // Reading alone must not repair or clear the text.
        EXPECT_EQ(Store().GetString("MONEY"), c.text);
    }
    Store().SetString("MONEY", "abc");
    LogCapture log;
    LocalSave::GetDouble("MONEY", 65);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"LocalSave: \"MONEY\" holds \"abc\", which is not a finite number; read as 0 "
                                       "and left as it is"});
}

// The device clock names the copies of values that did not read.
class UnreadableValues : public LocalSaveTest {
protected:
    void SetUp() override {
        using namespace std::chrono;
        LocalSaveTest::SetUp();
        // A fixed time, 05:00 UTC on 4 March 2026, makes the name of the copied key predictable.
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(sys_days{2026y / 3 / 4} + hours{5}));
    }
    void TearDown() override {
        // Takes down in the reverse order of SetUp, the clock before the base fixture.
        DeviceClock::Install(nullptr);
        LocalSaveTest::TearDown();
    }
    // Stores a value with the setter of its own kind, so that a case can plant an int or a float
    // where text is expected. A kind other than these three would make `std::get` throw.
    static void Stored(const std::string& key, const PreferenceValue& value) {
        if (const auto* text = std::get_if<std::string>(&value))
            Store().SetString(key, *text);
        else if (const auto* i = std::get_if<int32_t>(&value))
            Store().SetInt(key, *i);
        else
            Store().SetFloat(key, std::get<float>(value));
    }
    // The time set in SetUp, as it appears in the key; change the two together.
    static constexpr const char* kAside = ".unreadable-20260304T050000Z";
};

// Each case reads, changes and writes back, as play does. Without the copy the old value would be
// lost: "abc" reads as 0 and is overwritten with "1", and the int 500 reads as the default 65 and
// is overwritten with "66". A value of another kind is therefore copied too, although reading it
// logs no error.
TEST_F(UnreadableValues, AreCopiedAsideBeforeTheFirstWriteOverThem) {
    const auto earn = [] { LocalSave::SetDouble("MONEY", LocalSave::GetDouble("MONEY", 65) + 1); };
    const auto stamp = [] { LocalSave::SetInt64("OfflineDate", LocalSave::GetInt64("OfflineDate", 0) + 1); };
    const auto buyCar = [] {
        auto cars = LocalSave::GetList<int>("Cars");
        cars.push_back(0);
        LocalSave::SetList("Cars", cars);
    };
    const struct {
        std::string key;
        PreferenceValue stored;
        std::function<void()> play;
    } cases[] = {
        {"MONEY", std::string("1e400"), earn},
        {"MONEY", std::string("abc"), earn},
        {"MONEY", std::string(""), earn},
        {"MONEY", std::string("NaN"), earn},
        {"MONEY", "1" + std::string(1 << 20, '9'), earn},
        {"MONEY", int32_t{500}, earn},
        {"OfflineDate", 2.5f, stamp},
        {"Cars", std::string("[1,2"), buyCar},
        {"Cars", int32_t{7}, buyCar},
        {"LEVEL", std::string("2"), [] { LocalSave::SetInt("LEVEL", LocalSave::GetInt("LEVEL", 0) + 1); }},
    };
    for (const auto& c : cases) {
        // A new store for each case: several share a key, and a copy left by an earlier one would
        // satisfy or disturb the checks.
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        Stored(c.key, c.stored);
        LogCapture log;
        c.play();
        const PreferenceValue* kept = Store().Get(c.key + kAside);
        ASSERT_NE(kept, nullptr) << c.key;
        // Equal in kind as well as content: an int is kept as an int, not as its text.
        EXPECT_TRUE(*kept == c.stored) << c.key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preferences: \"" + c.key +
                                                        "\" held a value that did not read; copied it to \"" + c.key +
                                                        kAside + "\" before writing over it"))
            << c.key;
        // Once the copy is made, play writes straight through.
        c.play();
        // The first write left a readable value, so the second has nothing to save. The test does
        // not move the clock, so the stamp is unchanged, and the key with "-1" is checked for a
        // second copy.
        EXPECT_FALSE(Store().HasKey(c.key + kAside + "-1")) << c.key;
    }
}

// A copy needs both a failed read and a write. MONEY is read well and written; LEVEL, text where
// an int is asked for, fails to read but is never written, so it just stays.
TEST_F(UnreadableValues, AReadableValueOrAnUntouchedOneMakesNoCopy) {
    Store().SetString("MONEY", "80");
    Store().SetString("LEVEL", "2");
    LocalSave::SetDouble("MONEY", LocalSave::GetDouble("MONEY", 0) + 1);
    LocalSave::GetInt("LEVEL", 0);
    EXPECT_EQ(Store().GetString("MONEY"), "81");
    EXPECT_FALSE(Store().HasKey(std::string("MONEY") + kAside));
    EXPECT_FALSE(Store().HasKey(std::string("LEVEL") + kAside));
    EXPECT_EQ(Store().GetString("LEVEL"), "2");
}

// The write is refused and the last good amount stays. Had "inf" or "nan" been stored, the next
// read would have given 0.
TEST_F(LocalSaveTest, NonFiniteMoneyIsNeverWritten) {
    LocalSave::SetDouble("MONEY", 80);
    for (double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")}) {
        LogCapture log;
        LocalSave::SetDouble("MONEY", bad);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_EQ(Store().GetString("MONEY"), "80");
    }
}

// Kept as text, since the store's ints have 32 bits. The smallest value must survive too, though
// its magnitude is one more than the largest positive int64.
TEST_F(LocalSaveTest, SixtyFourBitIntegersAreDecimalText) {
    LocalSave::SetInt64("OfflineDate", 1767225600123);
    EXPECT_EQ(Store().GetString("OfflineDate"), "1767225600123");
    EXPECT_EQ(LocalSave::GetInt64("OfflineDate", 0), 1767225600123);
    LocalSave::SetInt64("OfflineDate", std::numeric_limits<int64_t>::min());
    EXPECT_EQ(LocalSave::GetInt64("OfflineDate", 0), std::numeric_limits<int64_t>::min());
    // 9223372036854775808 is one past the largest int64. The default here is also 0, so it is the
    // error count that shows the text was rejected.
    for (const char* bad : {"", "12.5", "9223372036854775808", "soon"}) {
        Store().SetString("OfflineDate", bad);
        LogCapture log;
        EXPECT_EQ(LocalSave::GetInt64("OfflineDate", 0), 0) << bad;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << bad;
    }
}

TEST_F(LocalSaveTest, EnumerationKeysAreMemberNamesAndPatternsFormatPlainly) {
    Store().SetInt("BestScore", 12);
    EXPECT_EQ(LocalSave::GetInt(KeyKind::BestScore, 0), 12);
    LocalSave::SetInt(KeyKind::None, 3);
    EXPECT_EQ(Store().GetInt("None"), 3);
    // The literal texts pin the keys of existing saves: with a changed pattern, values already
    // stored would read as absent.
    EXPECT_EQ(fmt::format(SaveKeys::CONTENTLEVEL, "MergeCar", 1), "CONTENTLEVEL_MergeCar_1");
    EXPECT_EQ(fmt::format(SaveKeys::MinecarInfoKey, SaveKeys::MinecarInfo, 2, SaveKeys::mineCarIndex),
              "MinecarInfo_2_mineCarIndex");
    EXPECT_EQ(fmt::format(SaveKeys::LOCK, 1), "LOCK1");
}

// These getters write as they read: an absent key is created holding the default, in the same
// encoding a setter would use, down to the empty list and map.
TEST_F(LocalSaveTest, OrvelGettersStoreTheDefaultOfAnAbsentKeyOnly) {
    EXPECT_EQ(Orvel::LocalSave::GetInt("Grade", 1), 1);
    EXPECT_EQ(Store().GetInt("Grade"), 1);
    EXPECT_TRUE(Orvel::LocalSave::GetBool("OpenMusic", true));
    EXPECT_EQ(Store().GetInt("OpenMusic"), 1);
    EXPECT_EQ(Orvel::LocalSave::GetString("LastSignedTime", "2026-01-01"), "2026-01-01");
    EXPECT_EQ(Store().GetString("LastSignedTime"), "2026-01-01");
    EXPECT_TRUE(Orvel::LocalSave::GetList<int>("l").empty());
    EXPECT_EQ(Store().GetString("l"), R"({"target":[]})");
    EXPECT_TRUE((Orvel::LocalSave::GetDic<int, int>("d").empty()));
    EXPECT_EQ(Store().GetString("d"), R"({"keys":[],"values":[]})");

    // A stored value, even one that does not read as asked, is left alone.
    Store().SetString("MONEY", "1234.5");
    EXPECT_EQ(Orvel::LocalSave::GetInt("MONEY", 0), 0);
    EXPECT_EQ(Store().GetString("MONEY"), "1234.5");
    Store().SetString("l", "[1,2");
    // Capturing starts only here, so the one error counted belongs to the list and not to the read
    // of MONEY above.
    LogCapture log;
    EXPECT_TRUE(Orvel::LocalSave::GetList<int>("l").empty());
    EXPECT_EQ(Store().GetString("l"), "[1,2");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(LocalSaveTest, DeleteAllAndHasKeyReachTheStore) {
    LocalSave::SetInt("LEVEL", 1);
    EXPECT_TRUE(LocalSave::HasKey("LEVEL"));
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("LEVEL"));
    // The default differs from the 1 stored earlier, so a value that outlived the deletion would
    // show.
    EXPECT_EQ(LocalSave::GetInt("LEVEL", 0), 0);
}
}  // namespace
