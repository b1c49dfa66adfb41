#include "economy/AcNumMgr.h"

#include <cmath>

#include "economy/AcNumPattern.h"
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
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
    const double threshold = std::pow(10.0, unitCount);
    int k = 0;
    while (num >= threshold) {
        num /= 1000;
        ++k;
    }
    const Patterns patterns = PatternsOf(acNumCdt);
    if (k > 0) return FormatNumber(num, patterns.withSuffix) + GetUnit(k);
    return FormatNumber(num, patterns.belowThreshold);
}

std::string AcNumMgr::GetUnit(int Units) {
    if (Units < 1 || RefUnits::cacheMap.size() <= static_cast<size_t>(Units)) return {};
    // A table with a gap in its ids names no suffix here (GetRef logs it).
    const RefUnits* unit = RefUnits::GetRef(Units - 1);
    return unit ? unit->Part : std::string();
}
