/*
 * Gives an absent key its default in the store, then reads the key back through ::LocalSave.
 */
#include "save/OrvelLocalSave.h"

namespace Orvel {
int LocalSave::GetInt(std::string_view key, int defaultValue) {
    if (!HasKey(key)) SetInt(key, defaultValue);
    // The leading :: matters: inside this namespace plain LocalSave is this class, and the getter
    // would call itself without end.
    return ::LocalSave::GetInt(key, defaultValue);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    if (!HasKey(key)) SetFloat(key, defaultValue);
    return ::LocalSave::GetFloat(key, defaultValue);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    if (!HasKey(key)) SetString(key, defaultValue);
    return ::LocalSave::GetString(key, defaultValue);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    if (!HasKey(key)) SetBool(key, defaultValue);
    return ::LocalSave::GetBool(key, defaultValue);
}
}  // namespace Orvel
