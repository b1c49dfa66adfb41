// What the sanitizer build (scripts/test --sanitize) must see. The ordinary
// build skips these: the undefined behaviour they show is not reported there.

#include <gtest/gtest.h>

namespace {
// A countdown of 1e10 seconds once turned into -2147483648 on the ad card
// unseen: GCC's "undefined" sanitizer leaves float-to-int overflow out.
TEST(SanitizerDeathTest, AFloatToIntConversionOutOfRangeIsReported) {
#ifndef RAILMINE_SANITIZED
    GTEST_SKIP() << "only the sanitizer build reports undefined behaviour";
#else
    volatile float seconds = 1e10f;
    EXPECT_DEATH(
        {
            volatile int shown = static_cast<int>(seconds);
            (void)shown;
        },
        "is outside the range of representable values");
#endif
}
}  // namespace
