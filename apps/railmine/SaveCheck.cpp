/*
 * Checks saved values against what the game can play and words a complaint for each one that
 * fails. Problems walks the keys of a store: IntRange claims the integer keys with their bounds,
 * the textKeys pattern claims those stored as text, which TextProblem then parses, and a key
 * neither one claims passes without comment. Refusal condenses that list into one sentence for an
 * import. Nothing here changes the store, and the empty result, be it list or string, is the sign
 * of acceptance.
 */
#include "SaveCheck.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>

#include "minecars/MinecarInfo.h"
#include "platform/resources/JsonText.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"
#include "save/Serialization.h"

namespace {
// The maps, the longest route's cars and a track without a cap of its own (limits.md).
constexpr int kLastMap = 2;
constexpr int kMostCars = 20;
constexpr int kMostTrackLevel = 1000000;
// The nesting depth handed to ParseJson when a saved car list is parsed.
constexpr int kSavedJsonDepth = 8;

// Both ends belong to the range: Problems complains only below least or above most.
struct Range {
    int32_t least, most;
};

std::string Describe(const std::string& key, const PreferenceValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return fmt::format("\"{}\" holds {}", key, *i);
    if (const auto* f = std::get_if<float>(&value)) return fmt::format("\"{}\" holds the float {}", key, *f);
    const auto& s = std::get<std::string>(value);
    // Text is cut to its first 40 bytes so that a long value, such as a car list, cannot flood the
    // message; the dots appear only when something was cut.
    return fmt::format("\"{}\" holds \"{}{}\"", key, s.substr(0, 40), s.size() > 40 ? "..." : "");
}

// The range of an int key; none when the key is not one the game reads as an int in a range.
std::optional<Range> IntRange(const std::string& key) {
    // The patterns are static, so they are built once and not for every key. regex_match needs the
    // whole key to fit, so DragonLv_1 is found while DragonLv_10 falls through to no range.
    static const std::regex track("CONTENTLEVEL_[A-Za-z]+_[0-2]"), dragon("DragonLv_[0-2]"), egg("DragonNum_[0-2]"),
        lock("LOCK[0-2]");
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    if (key == SaveKeys::LEVEL || key == SaveKeys::MAPNUM) return Range{0, kLastMap};
    if (key == SaveKeys::TutorialID) return Range{0, 5};
    if (key == SaveKeys::PLAYER_AD_COUNT || key == SaveKeys::PLAYER_INTERSTITIAL_AD_COUNT) return Range{0, kMost};
    if (std::regex_match(key, track)) return Range{0, kMostTrackLevel};
    if (std::regex_match(key, dragon)) return Range{0, 50};
    if (std::regex_match(key, egg)) return Range{0, 2};
    // The switches read true only for exactly 1; any int is one of theirs.
    if (std::regex_match(key, lock) || key == SaveKeys::ISSHOW || key == SaveKeys::SoundOn ||
        key == SaveKeys::OpenMusic || key == SaveKeys::ReducedMotion || key == SaveKeys::REMOVE_NO_KEY)
        return Range{std::numeric_limits<int32_t>::min(), kMost};
    return std::nullopt;
}

std::optional<std::string> TextProblem(const std::string& key, const std::string& text) {
    static const std::regex cars("MinecarInfo_[0-2]_mineCarIndex");
    if (key == SaveKeys::MONEY) {
        const auto money = TextToDouble(text);
        // TextToDouble comes first because the sign can only be judged on a number; text that
        // gives none is reported as such and never dereferenced.
        if (!money) return "which is not a finite number";
        if (*money < 0) return "which is less than no money";
        return std::nullopt;
    }
    if (key == SaveKeys::OfflineDate) {
        // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over first.
        // Empty text reaches it as an empty range and is refused as no integer.
        const std::string_view digits = !text.empty() && text[0] == '+' ? std::string_view(text).substr(1) : text;
        int64_t stamp = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stamp);
        // Stopping early counts as failure too: for "123x" the parse succeeds but end points at
        // the x, so the text is refused. A number too large for 64 bits is caught through ec.
        if (ec != std::errc() || end != digits.data() + digits.size()) return "which is not a 64-bit integer";
        return std::nullopt;
    }
    if (std::regex_match(key, cars)) {
        // Empty text counts as a track with no saved cars, so it must pass before the JSON parser
        // sees it.
        if (text.empty()) return std::nullopt;
        try {
            const auto list = ParseJson(text, kSavedJsonDepth).get<Serialization<int>>().ToList();
            if (static_cast<int>(list.size()) > kMostCars)
                return fmt::format("which is {} cars, more than the {} the longest route takes", list.size(), kMostCars);
            for (int level : list)
                if (level < 0 || level > MinecarInfo::kTopLevel)
                    return fmt::format("which holds a car of level {}, which no car has", level);
        } catch (const std::exception&) {
            // Broken JSON and JSON of the wrong shape both arrive here as exceptions and get the
            // same wording. The returns inside the try block are not affected.
            return "which is not a list of car levels";
        }
    }
    return std::nullopt;
}
}  // namespace

std::vector<std::string> SaveCheck::Problems(const PreferenceStore& values) {
    static const std::regex textKeys("MONEY|OfflineDate|MinecarInfo_[0-2]_mineCarIndex");
    std::vector<std::string> problems;
    for (const std::string& key : values.Keys()) {
        const PreferenceValue& value = *values.Get(key);
        // A key with a range must hold an int32_t: a float is a problem even when its value is
        // whole, since the stored type is tested before the bounds.
        if (const auto range = IntRange(key)) {
            const auto* i = std::get_if<int32_t>(&value);
            if (!i)
                problems.push_back(Describe(key, value) + ", which is not a whole number");
            else if (*i < range->least || *i > range->most)
                problems.push_back(fmt::format("{}, which is not from {} to {}", Describe(key, value), range->least,
                                               range->most));
        } else if (std::regex_match(key, textKeys)) {
            const auto* s = std::get_if<std::string>(&value);
            if (!s)
                problems.push_back(Describe(key, value) + ", which is not text");
            else if (auto why = TextProblem(key, *s))
                problems.push_back(Describe(key, value) + ", " + *why);
        }
    }
    return problems;
}

std::string SaveCheck::Refusal(const PreferenceStore& values, const std::string& source) {
    const auto problems = Problems(values);
    if (problems.empty()) return {};
    // Only the first problem is spelled out, in the order the store lists its keys. With three
    // problems the sentence ends in "(and 2 more)".
    std::string refusal = source + " holds what the game would not play as it stands: " + problems.front();
    if (problems.size() > 1) refusal += " (and " + std::to_string(problems.size() - 1) + " more)";
    return refusal;
}
