/*
 * Checks how long an absence is judged to be and when it is offered. A hand-moved clock replaces
 * the device's, and OpenWindow becomes a lambda that collects the offered seconds. Init has to run
 * first; OnPause(true) then stamps the moment of leaving, and OnPause(false) offers the time since
 * the stamp, if it is long enough, and stamps again. The stamp lives in the save as OfflineDate,
 * in seconds, so a test can also write it directly to act out an earlier run.
 */
#include <limits>

#include "economy/OfflineMgr.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
constexpr int64_t kNow = 1767225600;

class OfflineMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto clock = std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint(std::chrono::seconds(kNow)));
        // Install takes ownership, so the raw pointer is taken before the move; it is used until
        // TearDown installs nullptr.
        m_clock = clock.get();
        DeviceClock::Install(std::move(clock));
        Mgr().OpenWindow = [this](int64_t away) { offers.push_back(away); };
    }
    void TearDown() override {
        DeviceClock::Install(nullptr);
        EngineFixture::TearDown();
    }
    static OfflineMgr& Mgr() { return OfflineMgr::Instance(); }
    void Shift(int64_t seconds) { m_clock->Advance(std::chrono::seconds(seconds)); }
    static std::string Stamp() { return PreferenceStore::Current().GetString("OfflineDate", "(absent)"); }
    std::vector<int64_t> offers;

private:
    ManualDeviceClock* m_clock = nullptr;
};

TEST_F(OfflineMgrTest, OffersTheTimeAwayFromThirtySecondsCappedAtFiveMinutes) {
    const struct {
        int64_t away;
        std::vector<int64_t> offered;
    } cases[] = {
        {29, {}}, {30, {30}}, {299, {299}}, {7200, {300}}, {-600, {}},
    };
    for (const auto& c : cases) {
        offers.clear();
        Mgr().Init();
        Mgr().OnPause(true);
        Shift(c.away);
        Mgr().OnPause(false);
        EXPECT_EQ(offers, c.offered) << c.away << " s away";
        EXPECT_EQ(Mgr().OfflineDate(), kNow + c.away) << "the stamp restarts from now";
        // Puts the clock back to kNow, which the next case's expected stamp is measured from.
        Shift(-c.away);
    }
}

TEST_F(OfflineMgrTest, AClockSetBackMeasuresTheNextReturnFromTheNewNow) {
    Mgr().Init();
    Mgr().OnPause(true);
    Shift(-3600);
    Mgr().OnPause(false);
    Mgr().OnPause(true);
    Shift(45);
    // Measured from the stamp before the clock change this would be 45 - 3600 = -3555 seconds and
    // offer nothing.
    Mgr().OnPause(false);
    EXPECT_EQ(offers, std::vector<int64_t>{45});
}

TEST_F(OfflineMgrTest, AFirstStartOffersNothingAndStampsNow) {
    Mgr().Init();
    EXPECT_EQ(Mgr().CountOffTime(), 0);
    Mgr().OnPause(false);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(Stamp(), std::to_string(kNow));
}

TEST_F(OfflineMgrTest, AStartAfterAnAbsenceOffersIt) {
    PreferenceStore::Current().SetString("OfflineDate", std::to_string(kNow - 7200));
    Mgr().Init();
    EXPECT_EQ(Mgr().CountOffTime(), 300);
    Mgr().OnPause(false);
    EXPECT_EQ(offers, std::vector<int64_t>{300});
}

// A saved stamp near -2^63 overflowed the subtraction (the sanitizer builds
// aborted at every start). The time away saturates: a stamp that far back is
// the longest absence there is, one far ahead a clock set back.
TEST_F(OfflineMgrTest, AStampFromFarOutsideTheClocksRangeSaturates) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    // kNow - (kMin + 1000) would be 2^63 + 1767224600, past what an int64_t holds; kMax gives a
    // huge negative difference that still fits and counts as no absence.
    const struct {
        int64_t stamp;
        std::vector<int64_t> offered;
    } cases[] = {{kMin, {300}}, {kMin + 1000, {300}}, {kMax, {}}, {-kMax, {300}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        offers.clear();
        PreferenceStore::Current().SetString("OfflineDate", std::to_string(c.stamp));
        Mgr().Init();
        Mgr().OnPause(false);
        EXPECT_EQ(offers, c.offered);
        EXPECT_EQ(Stamp(), std::to_string(kNow));
    }
}

// The driver's dump showed a negative time away after the clock was set back.
TEST_F(OfflineMgrTest, TheTimeAwayIsNeverNegative) {
    for (const int64_t stamp : {kNow + 600, std::numeric_limits<int64_t>::max()}) {
        PreferenceStore::Current().SetString("OfflineDate", std::to_string(stamp));
        Mgr().Init();
        EXPECT_EQ(Mgr().CountOffTime(), 0) << stamp;
    }
}

TEST_F(OfflineMgrTest, AStampThatDoesNotParseIsLoggedReplacedByNowAndOffersNothing) {
    PreferenceStore::Current().SetString("OfflineDate", "yesterday");
    LogCapture log;
    Mgr().Init();
    Mgr().OnPause(false);
    EXPECT_TRUE(offers.empty());
    // One error in all, though both Init and the return have run.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(Stamp(), std::to_string(kNow));
}

TEST_F(OfflineMgrTest, FocusChangesBeforeInitStoreAndOfferNothing) {
    PreferenceStore::Current().SetString("OfflineDate", std::to_string(kNow - 100));
    // Init never ran: a stamping pause would leave kNow in the save, and an offering return would
    // give 100 seconds.
    Mgr().OnPause(true);
    Mgr().OnPause(false);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(Stamp(), std::to_string(kNow - 100));
}
}  // namespace
