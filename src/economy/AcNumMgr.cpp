#include "economy/AcNumMgr.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/AcNumPattern.h"
#include "platform/services/Log.h"
#include "refdata/RefUnits.h"

namespace {
struct Patterns {
    const char* belowThreshold;
    const char* withSuffix;
};

Patterns PatternsOf(AcNumCdt mode) {
    switch (mode) {
        case AcNumCdt::UnFloat: return {"#0", "##"};
        case AcNumCdt::Float: return {"#0.00", "##.##"};
        case AcNumCdt::Auto: break;
    }
    return {"#0", "##.#"};
}
}  // namespace

std::string AcNumMgr::ACNum(double num, AcNumCdt acNumCdt, int unitCount) {
    // Dividing infinity by 1000 never brings it below the threshold.
    if (!std::isfinite(num)) return FormatNumber(num, "#0");
    const double threshold = std::pow(10.0, unitCount);
    int k = 0;
    // Never past the last power the table can name (see GetUnit): the amount
    // keeps its digits there, so that 5e9 with a short table is "5000M", not "5".
    const int highest = static_cast<int>(RefUnits::cacheMap.size()) - 1;
    while (num >= threshold && k < highest) {
        num /= 1000;
        ++k;
    }
    if (num >= threshold) Instance().LogMissingSuffix(k + 1);
    const Patterns patterns = PatternsOf(acNumCdt);
    if (k > 0) return FormatNumber(num, patterns.withSuffix) + GetUnit(k);
    return FormatNumber(num, patterns.belowThreshold);
}

void AcNumMgr::LogMissingSuffix(int Units) {
    if (m_missingSuffixLogged) return;
    m_missingSuffixLogged = true;
    Log::Error(
        fmt::format("AcNumMgr: the \"units\" table names no suffix for 1000^{0}; larger amounts are shown "
                    "in the last suffix it has",
                    Units));
}

std::string AcNumMgr::GetUnit(int Units) {
    if (Units < 1 || RefUnits::cacheMap.size() <= static_cast<size_t>(Units)) return {};
    // A table with a gap in its ids names no suffix here (GetRef logs it).
    const RefUnits* unit = RefUnits::GetRef(Units - 1);
    return unit ? unit->Part : std::string();
}
