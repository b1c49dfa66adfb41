#include "economy/OfflineMgr.h"

#include <algorithm>

#include "framework/TimeMgr.h"
#include "platform/Log.h"
#include "save/LocalSave.h"

void OfflineMgr::set_OfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetInt64(OFFLINE_DATE_KEY, value);
}

void OfflineMgr::Init() {
    m_offlineDate = LocalSave::GetInt64(OFFLINE_DATE_KEY, 0);
    m_hasInit = true;
}

int64_t OfflineMgr::AwayUntil(int64_t now) const {
    // Never stamped before: a first start earns nothing.
    if (m_offlineDate == 0) return 0;
    return std::min<int64_t>(now - m_offlineDate, maxOffTime);
}

int64_t OfflineMgr::CountOffTime() const { return AwayUntil(TimeMgr::GetTimeStamp(true)); }

void OfflineMgr::OnAwayFor(double seconds) {
    if (!m_hasInit || !(seconds >= 1)) return;
    // Whole seconds, as the stamps are; far more than the cap counts as the cap.
    const auto away = static_cast<int64_t>(std::min(seconds, 1e9));
    set_OfflineDate(TimeMgr::GetTimeStamp(true) - away);
    OnPause(false);
}

void OfflineMgr::OnPause(bool pause) {
    if (!m_hasInit) return;
    const int64_t now = TimeMgr::GetTimeStamp(true);
    if (pause) {
        set_OfflineDate(now);
        return;
    }
    const int64_t away = AwayUntil(now);
    Log::Info("OffTime :" + std::to_string(away));
    set_OfflineDate(TimeMgr::GetTimeStamp(true));
    if (away >= showWindowTime && OpenWindow) OpenWindow(away);
}
