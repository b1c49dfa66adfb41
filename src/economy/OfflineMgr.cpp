#include "economy/OfflineMgr.h"

#include <algorithm>
#include <limits>

#include "managers/TimeMgr.h"
#include "platform/services/Log.h"
#include "refdata/Tuning.h"
#include "save/LocalSave.h"

namespace {
// a - b, held to the range of int64_t: a stamp from far outside the clock's
// range (near -2^63 in a save) is the longest or the shortest time there is,
// not an overflow.
int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return a > b ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
}  // namespace

void OfflineMgr::set_OfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetInt64(OFFLINE_DATE_KEY, value);
}

void OfflineMgr::Init() {
    m_offlineDate = LocalSave::GetInt64(OFFLINE_DATE_KEY, 0);
    maxOffTime = CurrentTuning().offlineCapSeconds;
    showWindowTime = CurrentTuning().offlineLeastSeconds;
    m_hasInit = true;
}

int64_t OfflineMgr::AwayUntil(int64_t now) const {
    // Never stamped before: a first start earns nothing.
    if (m_offlineDate == 0) return 0;
    return std::min<int64_t>(SaturatingSub(now, m_offlineDate), maxOffTime);
}

// A clock set back is no time away (and offers nothing), not a negative one.
int64_t OfflineMgr::CountOffTime() const { return std::max<int64_t>(AwayUntil(TimeMgr::GetTimeStamp(true)), 0); }

void OfflineMgr::OnAwayFor(double seconds) {
    if (!m_hasInit || !(seconds >= 1)) return;
    // Whole seconds, as the stamps are; far more than the cap counts as the cap.
    const auto away = static_cast<int64_t>(std::min(seconds, 1e9));
    set_OfflineDate(SaturatingSub(TimeMgr::GetTimeStamp(true), away));
    OnPause(false);
}

void OfflineMgr::OnPause(bool pause) {
    if (!m_hasInit) return;
    const int64_t now = TimeMgr::GetTimeStamp(true);
    if (pause) {
        set_OfflineDate(now);
        return;
    }
    // Taken before the new stamp is saved, which would bring the result down to about zero.
    const int64_t away = AwayUntil(now);
    Log::Info("OffTime :" + std::to_string(away));
    set_OfflineDate(TimeMgr::GetTimeStamp(true));
    if (away >= showWindowTime && OpenWindow) OpenWindow(away);
}
