#pragma once
// The one formatter of money shown to the player: divides by 1000 while the
// amount is at least 10^unitCount and appends the suffix of the "units"
// table for the power of a thousand divided out ("12.3K", "1.5M"), never
// further than the table has suffixes.

#include <string>

#include "core/Singleton.h"

enum class AcNumCdt : int {
    Auto = 0,     // "#0" below the threshold, "##.#" and the suffix above
    UnFloat = 1,  // "#0", "##"
    Float = 2,    // "#0.00", "##.##"
};

class AcNumMgr : public Singleton<AcNumMgr> {
public:
    // The game always passes unitCount 3. Infinity and NaN, which no division
    // makes short, are shown as "Infinity", "-Infinity" and "NaN".
    static std::string ACNum(double num, AcNumCdt acNumCdt, int unitCount);
    // The suffix for 1000^Units: the "Part" of the row with UnitsID Units - 1,
    // when the table has more than Units rows; "" otherwise.
    static std::string GetUnit(int Units);

private:
    // Once a run: a table too short for the amounts played is a data error.
    void LogMissingSuffix(int Units);

    bool m_missingSuffixLogged = false;
};
