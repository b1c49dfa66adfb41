#pragma once
// Money for the time away. The device-clock stamp is saved at every focus
// loss and every return; on a return (and at startup, and after a stall the
// game could not catch up) the time since the stamp, at most 300 s, is
// offered once it reaches 30 s. A clock set back
// gives a negative time, which offers nothing; the stamp then restarts from
// the new now. A stamp that does not parse reads as 0 (logged), which offers
// nothing, and is replaced by now.
//
// The offer itself (the income over that time, in a window) belongs to the
// screens: the composition root sets OpenWindow.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "save/SaveKeys.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    const std::string OFFLINE_DATE_KEY{SaveKeys::OfflineDate};
    int maxOffTime = 300;     // the longest time away that counts, in seconds (Tuning, at Init)
    int showWindowTime = 30;  // the shortest time away that is offered (Tuning, at Init)
    float rewardMul = 0.1f;   // kept for the record; no computation uses it
    // Opens the offer for that many seconds away; unset, nothing is offered.
    std::function<void(int64_t)> OpenWindow;

    int64_t OfflineDate() const { return m_offlineDate; }
    void set_OfflineDate(int64_t value);  // stores and saves
    bool hasInit() const { return m_hasInit; }

    void Init();  // loads the stamp
    // The time away as of now, from 0 to the cap; changes nothing.
    int64_t CountOffTime() const;
    // Focus lost (true) or regained and startup (false); nothing before Init.
    void OnPause(bool pause);
    // A return from `seconds` away that had no focus loss of its own (the
    // game stood still, then went on): paid as a loss then and a return now.
    void OnAwayFor(double seconds);

private:
    int64_t AwayUntil(int64_t now) const;

    int64_t m_offlineDate = 0;
    bool m_hasInit = false;
};
