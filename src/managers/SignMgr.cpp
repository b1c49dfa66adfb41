/*
 * Works out how many UTC days have passed since the saved sign-in date and copies the sign table
 * into a list. The saved text goes through a strict parser first, and a text it refuses is
 * replaced by yesterday, which makes the count 1.
 */
#include "managers/SignMgr.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "platform/compat/Charconv.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

namespace {
using namespace std::chrono;

std::string DateText(year_month_day date) {
    return fmt::format("{0:04}-{1:02}-{2:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

// "yyyy-MM-dd", digits only; none for anything else or a day that does not exist.
std::optional<sys_days> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t at, size_t length) -> std::optional<int> {
        int value = 0;
        const char* end = text.data() + at + length;
        const auto result = compat::FromChars(text.data() + at, end, value);
        // Parsing stops at the first character that is no digit, so "20x4" fails because the end
        // is not reached. The sign needs its own test, since "-123" fills four places and reads as
        // a number.
        if (result.ec != std::errc() || result.ptr != end || text[at] == '-' || text[at] == '+') return std::nullopt;
        return value;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d))};
    // Without this check 2023-02-30 would convert to 2 March instead of being refused.
    if (!date.ok()) return std::nullopt;
    return sys_days(date);
}
}  // namespace

void SignMgr::Init() {
    // Dropping the time of day makes the count one of calendar days: 23:59 and 00:01 two minutes
    // later are one day apart.
    const sys_days today = floor<std::chrono::days>(DeviceClock::Current().UtcNow());
    const sys_days yesterday = today - std::chrono::days(1);
    const std::string stored = LocalSave::GetString(SaveKeys::LastSignedTime, DateText(year_month_day(yesterday)));
    auto lastSigned = ParseDate(stored);
    if (!lastSigned) {
        Log::Warning(fmt::format("SignMgr: \"{0}\" under {1} is no yyyy-MM-dd date; counting from yesterday", stored,
                                 SaveKeys::LastSignedTime));
        lastSigned = yesterday;
    }
    // A last sign-in on 2024-03-01 read on 2024-03-04 gives 3; a stored date later than today
    // gives a negative count.
    days = static_cast<int>((today - *lastSigned).count());
    signs.clear();
    for (const auto& [day, sign] : RefSign::cacheMap) signs.push_back(sign);
}
