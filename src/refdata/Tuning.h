#pragma once
// The economy's numbers in one place: the cars' pay by level, the tracks'
// price rules, the dragon's price and bonus by level, the maps' prices and
// multipliers, the offline cap, the boosts' lengths and the ad network's
// timings. The game plays the shipped numbers (a default Tuning); only the
// balancing tool (`railmine --simulate --tuning FILE`, docs/simulate.md) sets
// others, before the game starts. The defaults are worked out exactly as the
// shipped rules always were (in single precision where they were), so a run
// with nothing changed is the shipped game, byte for byte.
//
// A tuning file is plain text, one setting a line, `#` starting a comment:
//   car.Pay[3] = 140            a cell of a table: table.Column[row] = value
//   price.MineCar.step = 22     a named constant: name = value
// Read by ReadTuning, which refuses an unknown key, a row that is not in the
// table, a number that does not read or is out of the key's range, a key set
// twice, each with the file, the line and the key.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Tuning {
    static constexpr int kCarLevels = 8;       // levels 0 to 6 and the VIP car's 7
    static constexpr int kDragonLevels = 51;   // 0 (no egg) to 50
    static constexpr int kMaps = 3;

    Tuning();  // the shipped numbers

    std::array<double, kCarLevels> carPay;  // a car's base pay per dig, before the map multiplier

    // The bottom panel's price rules (before the map multiplier), at level L:
    // MineCar  base + sum over i = 2 .. L+1 of (i / 4 + step)
    // MergeCar base + sum over i = 2 .. L+1 of (growth * (i / 4) + step)
    // AddRoute (base + sum over i = 1 .. L of (growth * i + step)) * the route's rate
    // Railway  (base + sum over p < L of growth * 2^p) * (L > 0 ? 1.5 : 1) * (last level ? lastFactor : factor)
    int mineCarBase = 20, mineCarStep = 20;
    int mergeCarBase = 50, mergeCarStep = 75, mergeCarGrowth = 5;
    int addRouteBase = 20, addRouteStep = 25, addRouteGrowth = 30;
    double railwayBase = 2000;
    float railwayGrowth = 6000;
    double railwayFactor = 5, railwayLastFactor = 10;

    double eggPrice = 500;                                 // the egg on map 0
    std::array<double, kDragonLevels> dragonPrice;         // the upgrade from level L to L + 1 on map 0 (50: shown at the top)
    std::array<float, kDragonLevels> dragonIncome;         // the bonus on every dig at level L
    std::array<double, kMaps> mapPrice;                    // what opens map k
    std::array<double, kMaps> mapMultiplier;               // prices and pays on map k

    int offlineCapSeconds = 300;   // the longest time away that earns
    int offlineLeastSeconds = 30;  // the shortest time away that is offered
    float flyIntervalSeconds = 60; // play between two fly rewards
    double flyCoinSeconds = 180;   // the fly reward's money, in seconds of income
    float speedBoostSeconds = 150; // the double-speed boost
    float doubleBoostSeconds = 150;// the double-money boost
    float vipSeconds = 40;         // the VIP car's loan

    // The ad network's settings ("Config/AdNetwork", docs/ads.md): none keeps the file's.
    std::optional<float> adFillDelay, adRewardedSeconds, adInterstitialSeconds, adInterstitialInterval;

    bool operator==(const Tuning&) const = default;
};

// The numbers the game plays: the shipped ones unless the tool set others.
const Tuning& CurrentTuning();
// Sets the numbers for every game started after it (the tool, tests); SetTuning({}) restores the shipped ones.
void SetTuning(const Tuning& tuning);

// One setting of a tuning file, as read: `key = value`.
struct TuningSetting {
    std::string key;
    std::string value;
    int line = 0;
};

// Reads `text` (named `source` in errors) over `base`: the tuned numbers, or
// none with `error` set to "SOURCE:LINE: KEY: REASON".
std::optional<Tuning> ReadTuning(std::string_view text, std::string_view source, std::string& error,
                                 const Tuning& base = Tuning());
// Sets one key over `tuning`; false with `error` ("KEY: REASON") when it cannot.
bool SetTuningKey(Tuning& tuning, std::string_view key, std::string_view value, std::string& error);
// Every key there is, with its range, one a line ("car.Pay[0..7]  0 < value <= 1e300"), for the tool's page and errors.
std::vector<std::string> TuningKeys();
