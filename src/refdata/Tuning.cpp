/*
 * Builds the default numbers, holds the one set in play, and changes a set by text keys. The table
 * kKeys ties each key name to its rows, its range and a function that finds the member in a
 * Tuning. ReadTuning splits a text into settings and passes each to SetTuningKey, which looks the
 * key up there, checks the value and writes it. Both work on the Tuning they are given or copy;
 * the numbers in play change when SetTuning copies one over the shared instance behind
 * CurrentTuning.
 */
#include "refdata/Tuning.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/ads/AdNetwork.h"
#include "platform/compat/Charconv.h"

namespace {
// The dragon's upgrade from Lv to Lv + 1 on map 0: steps of one size per
// block of five levels, doubling block by block, each worked out in single
// precision.
double ShippedDragonPrice(int Lv) {
    if (Lv < 1) return 1000;
    double a = 200.0;
    // The integer division i / 5 makes the blocks: steps 0 to 4 add 60 each, steps 5 to 9 add 120
    // each. Level 1 gives 5 * (200 + 60) = 1300, and level 6 gives 5 * (200 + 300 + 120) = 3100.
    // The power and product are floats while the sum is a double, and changing either type can
    // change the rounding.
    for (int i = 0; i < Lv; ++i) a += static_cast<double>(std::pow(2.0f, static_cast<float>(i / 5)) * 60.0f);
    return 5 * a;
}

float ShippedDragonIncome(int L) {
    // Straight pieces that grow steeper every ten levels, by 1, 2, 10, 50 and then 100 a level.
    // The constants keep the bonus rising across each join: 10 then 12 at levels 10 and 11, 30
    // then 35 at 20 and 21, 125 then 130 at 30 and 31, 580 then 700 at 40 and 41.
    if (L <= 10) return static_cast<float>(L);
    if (L <= 20) return static_cast<float>(2 * L - 10);
    if (L <= 30) return static_cast<float>(10 * L - 175);
    if (L <= 40) return static_cast<float>(50 * L - 1420);
    return static_cast<float>(100 * L - 3400);
}

Tuning& Current() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // sources are set up. SetTuning assigns into this same object, so a reference taken earlier
    // from CurrentTuning sees the new numbers.
    static Tuning tuning;
    return tuning;
}

// What a key holds, and what it may be.
enum class Kind { Whole, Float, Double, OptionalFloat };

// One entry of the key table. The field function returns an untyped pointer that SetTuningKey
// casts by `kind`, so the kind must match the member's real type: Whole for int, OptionalFloat for
// std::optional<float>. The compiler cannot check that match.
struct Key {
    std::string_view name;  // "car.Pay" for a table's column, "price.egg" for a constant
    int rows;               // 0 for a constant; else the rows first .. rows - 1
    int first;
    Kind kind;
    double least;
    bool leastOpen;  // the value must be more than `least`, not only at least it
    double most;
    void* (*field)(Tuning&, int row);
};

template <auto Member>
void* Field(Tuning& t, int) {
    return &(t.*Member);
}
template <auto Member>
void* Cell(Tuning& t, int row) {
    // The row is not checked here; SetTuningKey has already held it to first .. rows - 1, so
    // `rows` must not exceed the array's size.
    return &(t.*Member)[static_cast<size_t>(row)];
}

constexpr double kMostMoney = 1e300;
// The upper limits also guard the casts in SetTuningKey: a Whole key's limit must fit an int and a
// Float key's a float. A year, 31536000 seconds, fits an int as well.
constexpr double kMostWhole = 1e6;
constexpr double kYear = 365 * 86400.0;

// The rows of map.Price start at 1, so a tuning cannot give map 0 a price. A new member of Tuning
// can be set by text once it has an entry here, and TuningKeys then lists it too.
const Key kKeys[] = {
    {"car.Pay", Tuning::kCarLevels, 0, Kind::Double, 0, false, kMostMoney, &Cell<&Tuning::carPay>},
    {"price.MineCar.base", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::mineCarBase>},
    {"price.MineCar.step", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::mineCarStep>},
    {"price.MergeCar.base", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::mergeCarBase>},
    {"price.MergeCar.step", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::mergeCarStep>},
    {"price.MergeCar.growth", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::mergeCarGrowth>},
    {"price.AddRoute.base", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::addRouteBase>},
    {"price.AddRoute.step", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::addRouteStep>},
    {"price.AddRoute.growth", 0, 0, Kind::Whole, 0, false, kMostWhole, &Field<&Tuning::addRouteGrowth>},
    {"price.Railway.base", 0, 0, Kind::Double, 0, false, kMostMoney, &Field<&Tuning::railwayBase>},
    {"price.Railway.growth", 0, 0, Kind::Float, 0, false, 1e30, &Field<&Tuning::railwayGrowth>},
    {"price.Railway.factor", 0, 0, Kind::Double, 0, true, 1e30, &Field<&Tuning::railwayFactor>},
    {"price.Railway.last_factor", 0, 0, Kind::Double, 0, true, 1e30, &Field<&Tuning::railwayLastFactor>},
    {"price.egg", 0, 0, Kind::Double, 0, false, kMostMoney, &Field<&Tuning::eggPrice>},
    {"dragon.Price", Tuning::kDragonLevels, 0, Kind::Double, 0, false, kMostMoney, &Cell<&Tuning::dragonPrice>},
    {"dragon.Income", Tuning::kDragonLevels, 0, Kind::Float, 0, false, 1e30, &Cell<&Tuning::dragonIncome>},
    {"map.Price", Tuning::kMaps, 1, Kind::Double, 0, false, kMostMoney, &Cell<&Tuning::mapPrice>},
    {"map.Multiplier", Tuning::kMaps, 0, Kind::Double, 0, true, 1e100, &Cell<&Tuning::mapMultiplier>},
    {"offline.cap_s", 0, 0, Kind::Whole, 0, false, kYear, &Field<&Tuning::offlineCapSeconds>},
    {"offline.least_s", 0, 0, Kind::Whole, 1, false, kYear, &Field<&Tuning::offlineLeastSeconds>},
    {"fly.interval_s", 0, 0, Kind::Float, 0, true, 86400, &Field<&Tuning::flyIntervalSeconds>},
    {"fly.coin_s", 0, 0, Kind::Double, 0, false, 86400, &Field<&Tuning::flyCoinSeconds>},
    {"boost.speed_s", 0, 0, Kind::Float, 0, true, 86400, &Field<&Tuning::speedBoostSeconds>},
    {"boost.double_s", 0, 0, Kind::Float, 0, true, 86400, &Field<&Tuning::doubleBoostSeconds>},
    {"boost.vip_s", 0, 0, Kind::Float, 0, true, 86400, &Field<&Tuning::vipSeconds>},
    {"ads.fillDelay", 0, 0, Kind::OptionalFloat, 0, false, AdNetworkSettings::kMostFillDelay,
     &Field<&Tuning::adFillDelay>},
    {"ads.rewardedSeconds", 0, 0, Kind::OptionalFloat, 0, false, AdNetworkSettings::kMostShowSeconds,
     &Field<&Tuning::adRewardedSeconds>},
    {"ads.interstitialSeconds", 0, 0, Kind::OptionalFloat, 0, false, AdNetworkSettings::kMostShowSeconds,
     &Field<&Tuning::adInterstitialSeconds>},
    {"ads.interstitialInterval", 0, 0, Kind::OptionalFloat, 0, false, AdNetworkSettings::kMostInterval,
     &Field<&Tuning::adInterstitialInterval>},
};

std::string Range(const Key& key) {
    return fmt::format("{} {} value <= {}{}", key.least, key.leastOpen ? "<" : "<=", key.most,
                       key.kind == Kind::Whole ? ", a whole number" : "");
}

std::string_view Trimmed(std::string_view text) {
    // The carriage return counts as blank because ReadTuning splits at the newline alone, which
    // leaves one at the end of each line of a text with Windows line ends.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

Tuning::Tuning() {
    carPay = {1, 5, 25, 125, 625, 3130, 15600, 78100};
    for (int L = 0; L < kDragonLevels; ++L) dragonPrice[static_cast<size_t>(L)] = ShippedDragonPrice(L);
    for (int L = 0; L < kDragonLevels; ++L) dragonIncome[static_cast<size_t>(L)] = ShippedDragonIncome(L);
    // The single-precision value nearest 4E+11 opens map 2.
    mapPrice = {0, 8000000, static_cast<double>(4e11f)};
    // The multipliers come out as 1, 50000 and 2500000000 for maps 0, 1 and 2.
    for (int k = 0; k < kMaps; ++k)
        mapMultiplier[static_cast<size_t>(k)] = static_cast<double>(std::pow(50000.0f, static_cast<float>(k)));
}

const Tuning& CurrentTuning() { return Current(); }

void SetTuning(const Tuning& tuning) { Current() = tuning; }

// Every check comes before the single write at the end, so a refused setting leaves `tuning`
// unchanged and puts the reason in `error`.
bool SetTuningKey(Tuning& tuning, std::string_view fullKey, std::string_view text, std::string& error) {
    std::string_view name = fullKey;
    std::optional<int> row;
    if (const auto open = fullKey.find('['); open != std::string_view::npos) {
        name = fullKey.substr(0, open);
        const std::string_view index = fullKey.substr(open + 1);
        int value = 0;
        const auto close = index.find(']');
        const auto [ptr, ec] = std::from_chars(index.data(), index.data() + index.size(), value);
        // The number must end exactly at the closing bracket, and the bracket must end the key.
        // "[3]" passes, while "[]", "[3", "[3x]" and "[3]x" are refused. A negative row parses
        // here and is refused by the row check below.
        if (close == std::string_view::npos || close + 1 != index.size() || ec != std::errc() ||
            ptr != index.data() + close) {
            error = fmt::format("{}: a row is a whole number in brackets, as in car.Pay[3]", fullKey);
            return false;
        }
        row = value;
    }
    const Key* key = nullptr;
    for (const Key& k : kKeys)
        if (k.name == name) key = &k;
    if (!key) {
        error = fmt::format("{}: no such key (railmine --tuning-keys lists them)", fullKey);
        return false;
    }
    if (key->rows > 0 && !row) {
        error = fmt::format("{}: a table's cell names its row: {}[{}..{}]", fullKey, key->name, key->first,
                            key->rows - 1);
        return false;
    }
    if (key->rows == 0 && row) {
        error = fmt::format("{}: {} is one number, not a table", fullKey, key->name);
        return false;
    }
    if (row && (*row < key->first || *row >= key->rows)) {
        error = fmt::format("{}: no row {}; the rows are {} to {}", fullKey, *row, key->first, key->rows - 1);
        return false;
    }
    double value = 0;
    const auto [ptr, ec] = compat::FromChars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text, so "22x" is refused rather than read as 22. The finite
    // check is needed because from_chars also accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        error = fmt::format("{}: '{}' is not a number", fullKey, text);
        return false;
    }
    // An open lower bound refuses the bound itself: 0 is refused for fly.interval_s but accepted
    // for fly.coin_s.
    const bool tooLow = key->leastOpen ? !(value > key->least) : !(value >= key->least);
    if (tooLow || value > key->most || (key->kind == Kind::Whole && value != std::floor(value))) {
        error = fmt::format("{}: {} is out of range ({})", fullKey, text, Range(*key));
        return false;
    }
    // A constant has no row and its field function ignores the argument, so the 0 is just a
    // filler.
    void* field = key->field(tuning, row.value_or(0));
    switch (key->kind) {
        case Kind::Whole: *static_cast<int*>(field) = static_cast<int>(value); break;
        case Kind::Float: *static_cast<float*>(field) = static_cast<float>(value); break;
        case Kind::Double: *static_cast<double*>(field) = value; break;
        // Assigning makes the optional hold a value, so a setting of 0 is kept as 0 and stays
        // distinct from none.
        case Kind::OptionalFloat: *static_cast<std::optional<float>*>(field) = static_cast<float>(value); break;
    }
    return true;
}

std::optional<Tuning> ReadTuning(std::string_view text, std::string_view source, std::string& error,
                                 const Tuning& base) {
    // Settings go into a copy, so a bad line discards the earlier ones too and `base` is never
    // half changed.
    Tuning tuning = base;
    std::vector<std::pair<std::string, int>> seen;  // each key set, and its line
    int number = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the text.
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the rest then becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trimmed(line);
        if (line.empty()) continue;
        // The split is at the first equals sign. A second one stays in the value, which then fails
        // to read as a number.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = fmt::format("{}:{}: '{}' is no setting: write key = value", source, number, line);
            return std::nullopt;
        }
        const std::string key(Trimmed(line.substr(0, equals)));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        for (const auto& [name, at] : seen)
            if (name == key) {
                error = fmt::format("{}:{}: {}: set already on line {}", source, number, key, at);
                return std::nullopt;
            }
        std::string reason;
        if (!SetTuningKey(tuning, key, value, reason)) {
            error = fmt::format("{}:{}: {}", source, number, reason);
            return std::nullopt;
        }
        seen.emplace_back(key, number);
    }
    return tuning;
}

std::vector<std::string> TuningKeys() {
    std::vector<std::string> keys;
    // Keys come in table order, padded to 28 characters so the ranges line up; a table shows its
    // row span, as in map.Price[1..2].
    for (const Key& key : kKeys)
        keys.push_back(fmt::format("{:<28} {}",
                                   key.rows > 0 ? fmt::format("{}[{}..{}]", key.name, key.first, key.rows - 1)
                                                : std::string(key.name),
                                   Range(key)));
    return keys;
}
