#pragma once
// The game's facade over the preference store. Every model writes a value in
// the call that changes it and reads it back when it (re)initialises; there
// is no save phase. On top of the store's int, float and string it keeps:
//   bool        int 1 or 0; only an exact 1 reads as true
//   list of T   {"target":[...]}; absent or "" reads as an empty list
//   money       double as its shortest round-trip text, "." always
//   64-bit int  decimal text
//   enum key    the member name (an enumeration with a table of names, EnumNames.h)
// A value that does not read (malformed list, text that is no number) gives
// the default, logs an error naming the key, and stays stored as it was. A key
// of another kind (a string under a bool, an int under money) reads as the
// default silently, as the store reads it. Either is copied aside before the
// first write over it (PreferenceStore::MarkUnreadable).

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/persist/PreferenceStore.h"
#include "platform/resources/JsonText.h"
#include "platform/services/EnumNames.h"
#include "platform/services/Log.h"
#include "save/Serialization.h"

// The fewest digits that read back as the same double, "." whatever the
// locale; plain below 1e15 and from 1e-5, with an exponent outside.
std::string DoubleToText(double value);
// Decimal text, surrounding blanks and a leading "+" allowed; none for
// anything else, a non-finite value or an overflow included.
std::optional<double> TextToDouble(std::string_view text);

class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    template <NamedEnum E>
    static int GetInt(E obj, int defaultValue) {
        return GetInt(std::string_view(EnumName(obj)), defaultValue);
    }
    template <NamedEnum E>
    static void SetInt(E obj, int value) {
        SetInt(std::string_view(EnumName(obj)), value);
    }

    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);

    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        return ReadList<T>(key).value_or(std::vector<T>{});
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list) {
        WriteJson(key, Serialization<T>(list));
    }

    // Money. Text that does not read gives 0; a non-finite value is never written.
    static double GetDouble(std::string_view key, double defaultValue);
    static void SetDouble(std::string_view key, double value);

    // Time stamps. Text that does not read gives the default.
    static int64_t GetInt64(std::string_view key, int64_t defaultValue);
    static void SetInt64(std::string_view key, int64_t value);

    static bool HasKey(std::string_view key);
    // A stored value read as a default (out of range, say): it is copied
    // aside before anything writes over it (PreferenceStore::MarkUnreadable).
    // True the first time, until a write clears the mark.
    static bool MarkUnreadable(std::string_view key);
    // Puts this frame's changes on disk when it ends rather than within the
    // store's second: after a spend, a map switch or a change of the cars owned.
    static void CommitAtFrameEnd();
    // Asks the store to commit and settle its storage now.
    static void SaveAll();
    static void DeleteAll();

    // The list under `key`: empty when absent or "", none (with an error
    // naming the key) when the text is not such a list.
    template <class T>
    static std::optional<std::vector<T>> ReadList(std::string_view key) {
        auto read = ReadJson<Serialization<T>>(key, "a list");
        if (!read) return std::nullopt;
        return read->ToList();
    }
    // The map under `key`, in the form {"keys":[...],"values":[...]}; as ReadList.
    template <class TKey, class TValue>
    static std::optional<std::map<TKey, TValue>> ReadDic(std::string_view key) {
        auto read = ReadJson<Serialization<TKey, TValue>>(key, "a map");
        if (!read) return std::nullopt;
        return read->ToDictionary();
    }
    template <class TKey, class TValue>
    static void SetDic(std::string_view key, const std::map<TKey, TValue>& map) {
        WriteJson(key, Serialization<TKey, TValue>(map));
    }

private:
    // A saved list or map nests two levels; anything much deeper is not ours.
    static constexpr int kSavedJsonDepth = 8;

    template <class S>
    static std::optional<S> ReadJson(std::string_view key, const char* what) {
        const std::string text = GetString(key, "");
        if (text.empty()) return S{};
        try {
            return ParseJson(text, kSavedJsonDepth).get<S>();
        } catch (const std::exception& e) {
            Unreadable(key, text, what, e);
            return std::nullopt;
        }
    }
    template <class S>
    static void WriteJson(std::string_view key, const S& serialization) {
        SetString(key, nlohmann::json(serialization).dump());
    }
    // Logs the value that does not read and marks it unreadable.
    static void Unreadable(std::string_view key, std::string_view text, const char* what, const std::exception& why);
};
