/*
 * Checks the day count since the last sign-in against a clock fixed at one moment. Each case
 * writes LastSignedTime, runs Init again and reads days, so one manager serves the whole loop.
 * Text that cannot be read as a date counts as yesterday and stays in the save.
 */
#include "managers/SignMgr.h"
#include "platform/services/DeviceClock.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"

namespace {
using namespace std::chrono;

class SignMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The late hour shows that calendar days count, not elapsed time: midnight of 2026-02-28
        // is 47 hours back, yet the answer is 1.
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(sys_days{2026y / 3 / 1} + hours{23}));
    }
    void TearDown() override {
        DeviceClock::Install(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(SignMgrTest, CountsWholeDaysSinceTheLastSignIn) {
    const struct {
        const char* stored;
        int days;
    } cases[] = {
        {nullptr, 1},  // a first start: yesterday
        {"2026-03-01", 0}, {"2026-02-28", 1}, {"2026-02-01", 28}, {"2025-03-01", 365},
    };
    for (const auto& c : cases) {
        // The case without a stored text has to come first, because the key is absent only until
        // the first SetString.
        if (c.stored) LocalSave::SetString("LastSignedTime", c.stored);
        SignMgr::Instance().Init();
        EXPECT_EQ(SignMgr::Instance().days, c.days) << (c.stored ? c.stored : "absent");
    }
    EXPECT_TRUE(SignMgr::Instance().signs.empty());  // the game loads no sign-in table
}

TEST_F(SignMgrTest, AStoredTextThatIsNoDateCountsFromYesterday) {
    // The texts fail in different ways: empty, wrong layout, a day February lacks, a sign in place
    // of a digit, and a trailing letter.
    for (const char* stored : {"", "03/01/2026", "2026-02-30", "2026-+2-01", "2026-02-01x"}) {
        LocalSave::SetString("LastSignedTime", stored);
        LogCapture log;
        SignMgr::Instance().Init();
        EXPECT_EQ(SignMgr::Instance().days, 1) << stored;
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"SignMgr: \"" + std::string(stored) +
                                           "\" under LastSignedTime is no yyyy-MM-dd date; counting from yesterday"});
        EXPECT_EQ(LocalSave::GetString("LastSignedTime", "?"), stored);  // kept as it was
    }
}
}  // namespace
