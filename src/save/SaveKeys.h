#pragma once
// Every key the game keeps in the preference store, with its encoding and
// its default when absent. Patterns take their parts with fmt::format: maps
// as decimal digits, enumerations by member name, e.g.
//   fmt::format(SaveKeys::CONTENTLEVEL, "MergeCar", 1) == "CONTENTLEVEL_MergeCar_1"
// The model that owns a key says what it means (see docs/save.md).

#include <string_view>

namespace SaveKeys {
// Money and map (CurrencyMgr).
inline constexpr std::string_view MONEY = "MONEY";  // double as text, default "65"
inline constexpr std::string_view LEVEL = "LEVEL";  // int, the current map, default 0

// Upgrade tracks: {0} the BottomCdt name, {1} the map. Int, default 0.
inline constexpr std::string_view CONTENTLEVEL = "CONTENTLEVEL_{0}_{1}";

// Maps.
inline constexpr std::string_view MAPNUM = "MAPNUM";  // int, the map last chosen, default 0
inline constexpr std::string_view LOCK = "LOCK{0}";   // bool per map; default true for 1 and 2, false for 0

// Dragon, per map {0}. Ints, default 0.
inline constexpr std::string_view DragonLv = "DragonLv_{0}";
inline constexpr std::string_view DragonNum = "DragonNum_{0}";

// Cars: "{0}_{1}_{2}" with {0} MinecarInfo, {1} the map, {2} the field.
inline constexpr std::string_view MinecarInfoKey = "{0}_{1}_{2}";
inline constexpr std::string_view MinecarInfo = "MinecarInfo";
inline constexpr std::string_view mineCarIndex = "mineCarIndex";  // list of int, the car levels, default empty
inline constexpr std::string_view newCarIndex = "newCarIndex";    // int, read only, default 1

inline constexpr std::string_view TutorialID = "TutorialID";    // int, a TutorialType value, default 0
inline constexpr std::string_view OfflineDate = "OfflineDate";  // 64-bit int as text, Unix seconds, default "0"
inline constexpr std::string_view ISSHOW = "ISSHOW";            // bool, the rate window was shown, default false
inline constexpr std::string_view SoundOn = "SoundOn";          // bool, the main screen's effects switch, default true
// bool, the settings' reduced motion; absent: the system's wish (the browser's prefers-reduced-motion)
inline constexpr std::string_view ReducedMotion = "ReducedMotion";

// Ads.
inline constexpr std::string_view PLAYER_AD_COUNT = "PLAYER_AD_COUNT";                            // int, default 0
inline constexpr std::string_view PLAYER_INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";  // int, default 0
inline constexpr std::string_view REMOVE_NO_KEY = "REMOVE_NO_KEY";  // int, 1 = interstitials off, default -1

// The framework's template features: read at most, never changed by the game.
inline constexpr std::string_view Grade = "Grade";                    // int, default 1
inline constexpr std::string_view BestScore = "BestScore";            // int, default 0 (TaskType::BestScore)
inline constexpr std::string_view SignInDay = "SignInDay";            // int, default 0
inline constexpr std::string_view LastSignedTime = "LastSignedTime";  // string date, default yesterday
inline constexpr std::string_view UseItemID = "UseItemID";            // int, default 0
inline constexpr std::string_view UnLockItemId = "UnLockItemId";      // + item id: bool, default false
inline constexpr std::string_view NewItemId = "NewItemId";            // + item id: bool, default false
inline constexpr std::string_view TaskComplete = "TaskComplete";      // + task id: bool, default false
// bool, the main screen's music switch (SoundMgr), default what SoundOn holds
inline constexpr std::string_view OpenMusic = "OpenMusic";
inline constexpr std::string_view OpenVirate = "OpenVirate";          // bool, default true
}  // namespace SaveKeys
