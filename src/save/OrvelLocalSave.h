#pragma once
// The framework's second save facade: the encodings of ::LocalSave, plus
// maps, and getters that write back what they return, so a default becomes
// a stored value on its first read. Only an absent key is written: a stored
// value is already there, and one of another kind or one that does not read
// stays as it was rather than being replaced by the default.
// The game itself uses ::LocalSave.

#include "save/LocalSave.h"

namespace Orvel {
class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value) { ::LocalSave::SetInt(key, value); }
    template <NamedEnum E>
    static int GetInt(E obj, int defaultValue) {
        return GetInt(std::string_view(EnumName(obj)), defaultValue);
    }
    template <NamedEnum E>
    static void SetInt(E obj, int value) {
        ::LocalSave::SetInt(obj, value);
    }

    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value) { ::LocalSave::SetFloat(key, value); }

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value) { ::LocalSave::SetString(key, value); }

    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value) { ::LocalSave::SetBool(key, value); }

    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        if (!HasKey(key)) ::LocalSave::SetList(key, std::vector<T>{});
        return ::LocalSave::GetList<T>(key);
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list) {
        ::LocalSave::SetList(key, list);
    }

    template <class TKey, class TValue>
    static std::map<TKey, TValue> GetDic(std::string_view key) {
        if (!HasKey(key)) ::LocalSave::SetDic(key, std::map<TKey, TValue>{});
        return ::LocalSave::ReadDic<TKey, TValue>(key).value_or(std::map<TKey, TValue>{});
    }
    template <class TKey, class TValue>
    static void SetDic(std::string_view key, const std::map<TKey, TValue>& Dic) {
        ::LocalSave::SetDic(key, Dic);
    }

    static bool HasKey(std::string_view key) { return ::LocalSave::HasKey(key); }
    static void SaveAll() { ::LocalSave::SaveAll(); }
    static void DeleteAll() { ::LocalSave::DeleteAll(); }
};
}  // namespace Orvel
