#include "economy/ContentInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "refdata/Tuning.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"
#include "tutorial/TutorialMgr.h"
#include "ui/base/WindowMgr.h"

namespace {
constexpr EnumMember<BottomCdt> kBottomCdtNames[] = {
    {BottomCdt::MineCar, "MineCar"},
    {BottomCdt::MergeCar, "MergeCar"},
    {BottomCdt::AddRoute, "AddRoute"},
    {BottomCdt::Railway, "Railway"},
};
}  // namespace

EnumNames<BottomCdt> EnumNamesOf(BottomCdt) { return kBottomCdtNames; }

namespace {
int InitialLevelMax(BottomCdt cdt) {
    switch (cdt) {
        case BottomCdt::MineCar:
        case BottomCdt::MergeCar: return INT_MAX;
        case BottomCdt::AddRoute: return 24;
        case BottomCdt::Railway: return 4;
    }
    return INT_MAX;
}

const CarFleet* CarModel() { return InfoMainMgr::Instance().carFleet; }

// The excavators a railway level's route may add (the route shows one more).
int AddRouteMaxForRailway(int railwayLevel) {
    static constexpr int maxima[] = {6, 10, 12, 16, 21};
    return railwayLevel >= 0 && railwayLevel < 5 ? maxima[railwayLevel] : -1;
}

std::string TrackKey(BottomCdt cdt) {
    return fmt::format(fmt::runtime(SaveKeys::CONTENTLEVEL), EnumName(cdt), CurrencyMgr::Instance().Level());
}

// The highest level a save of the current map can hold. The route's is the
// cap of the railway saved beside it, which loads after the route does.
int HighestSavedLevel(BottomCdt cdt) {
    if (cdt == BottomCdt::AddRoute) {
        const int railway = LocalSave::GetInt(TrackKey(BottomCdt::Railway), 0);
        return AddRouteMaxForRailway(std::clamp(railway, 0, InitialLevelMax(BottomCdt::Railway)));
    }
    return std::min(InitialLevelMax(cdt), kMaxSavedLevel);
}
}  // namespace

// InfoMainMgr loads the tracks once all four exist, since the railway's rule
// needs the add-route track; loading here too would read and report twice.
ContentInfo::ContentInfo(BottomCdt cdt) : bottomCdt(cdt), LevelMax(InitialLevelMax(cdt)) {
    Send::RegisterMsg(SendType::LevelInfoChange, Listener(this, &ContentInfo::LevelInfoChange), subscriptions);
}

void ContentInfo::set_Level(int value) {
    m_Level = value;
    LocalSave::SetInt(LEVEL, value);
}

bool ContentInfo::isMax() const {
    if (m_Level >= LevelMax) return true;
    switch (bottomCdt) {
        case BottomCdt::MineCar: return CarModel() && CarModel()->isCarMax();
        // Before the cars load there is no car to merge.
        case BottomCdt::MergeCar: return !CarModel() || !CarModel()->JudgeCanMerge();
        case BottomCdt::AddRoute:
        case BottomCdt::Railway: return false;
    }
    return false;
}

void ContentInfo::SetData() {
    LEVEL = TrackKey(bottomCdt);
    m_Level = LocalSave::GetInt(LEVEL, 0);
    // A level no purchase reaches (negative, past the cap, or so high that
    // the next would overflow) would price and lay out what the player never
    // bought; play the nearest level there is and keep the stored value until
    // a purchase writes over it.
    const int highest = HighestSavedLevel(bottomCdt);
    if (m_Level < 0 || m_Level > highest) {
        const int played = std::clamp(m_Level, 0, highest);
        // Told once, not at every map switch back to this map.
        if (LocalSave::MarkUnreadable(LEVEL))
            Log::Error(
                fmt::format("ContentInfo: \"{0}\" holds {1}, which is not a level from 0 to {2}; playing level {3}",
                            LEVEL, m_Level, highest, played));
        m_Level = played;
    }
    Function();
}

void ContentInfo::Function() {
    if (bottomCdt != BottomCdt::Railway) return;
    if (ContentInfo* addRoute = InfoMainMgr::Instance().Track(BottomCdt::AddRoute))
        addRoute->LevelMax = AddRouteMaxForRailway(m_Level);
    Send::SendMsg(SendType::MoneyChange);
}

void ContentInfo::AddLv() {
    set_Level(m_Level + 1);
    Function();
    Send::SendMsg(SendType::MoneyChange);
    Send::SendMsg(SendType::ContentInfoChange, Args{bottomCdt});
    TutorialMgr& tutorial = TutorialMgr::Instance();
    switch (bottomCdt) {
        case BottomCdt::MineCar:
            tutorial.TutorFunction(TutorialType::BuyCar);
            tutorial.TutorFunction(TutorialType::BuyCar2);
            break;
        case BottomCdt::MergeCar: tutorial.TutorFunction(TutorialType::MergeCar); break;
        case BottomCdt::AddRoute: tutorial.TutorFunction(TutorialType::BuyMac); break;
        case BottomCdt::Railway:
            // The rate window belongs to the screens; it is opened by its key.
            if (CurrencyMgr::Instance().Level() == 0 && m_Level == 1) WindowMgr::Instance().OpenWindow("RateWindow");
            // Every railway purchase is a milestone that may show an interstitial.
            AdManager::Instance()->ShowInterstitialAD();
            break;
    }
}

float RouteRate(int x) {
    if (x < 7) return 1.0f;
    float d;
    if (x < 11)
        d = 2;
    else if (x < 13)
        d = 3;
    else if (x < 17)
        d = 4;
    else if (x > 21)
        d = 1;
    else
        d = 5;
    return (1.0f + static_cast<float>(x - 6) * 0.2f) * d;
}

double ContentInfo::GetCost() const {
    const int L = m_Level;
    const double M = CurrencyMgr::Instance().MapMultiplier();
    const Tuning& t = CurrentTuning();
    // Each term is worked out in single precision, then summed in double.
    double sum = 0;
    switch (bottomCdt) {
        case BottomCdt::MineCar:
            for (int i = 2; i <= L + 1; ++i) sum += static_cast<float>(i / 4 + t.mineCarStep);
            return (t.mineCarBase + sum) * M;
        case BottomCdt::MergeCar:
            for (int i = 2; i <= L + 1; ++i) sum += static_cast<float>(t.mergeCarGrowth * (i / 4) + t.mergeCarStep);
            return (t.mergeCarBase + sum) * M;
        case BottomCdt::AddRoute:
            for (int i = 1; i <= L; ++i) sum += static_cast<float>(t.addRouteGrowth * i + t.addRouteStep);
            return (t.addRouteBase + sum) * static_cast<double>(RouteRate(L + 1)) * M;
        case BottomCdt::Railway: {
            double base = t.railwayBase;
            for (int p = 0; p < L; ++p) base += std::ldexp(t.railwayGrowth, p);
            const double total = L == 0 ? base : 1.5 * base;
            const double factor = L == LevelMax - 1 ? t.railwayLastFactor : t.railwayFactor;
            return total * factor * M;
        }
    }
    return 0;
}
