/*
 * Answers reads from a sorted map in memory and routes writes through one private path that
 * updates the map before telling the backend. A read that finds a value of another kind marks the
 * key, and the next write to that key uses the mark to copy the old value aside first. SetString
 * takes a shorter path when the key already holds unmarked text. The process-wide store and the
 * flag for a lossy close live here as well.
 */
#include "platform/persist/PreferenceStore.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"

namespace {
// Built on the first call, so there is a store to return however early a caller asks.
std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

// A key of another kind reads as the default, as an absent one does, and is
// kept from being lost to that default.
template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    // No conversion is tried: an int 3 read with GetFloat gives the default and marks the key, so
    // a later SetFloat copies the 3 aside.
    if (!value) MarkUnreadable(key);
    return value;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values) keys.push_back(entry.first);
    return keys;
}

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

const PreferenceValue* PreferenceStore::Get(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool PreferenceStore::MarkUnreadable(std::string_view key) const {
    // An absent key is never marked, since it has nothing to copy; emplace reports false for a key
    // already marked.
    return m_values.find(key) != m_values.end() && m_unreadable.emplace(key).second;
}

void PreferenceStore::KeepAside(const std::string& key, const PreferenceValue& value) {
    const std::string base = key + ".unreadable-" + DeviceClock::UtcStamp();
    std::string aside = base;
    for (int n = 1; m_values.find(aside) != m_values.end(); ++n) aside = base + "-" + std::to_string(n);
    // This nested Set goes no deeper: the new name is absent from the map, and only present keys
    // carry marks.
    Set(aside, value);
    Log::Warning("Preferences: \"" + key + "\" held a value that did not read; copied it to \"" + aside +
                 "\" before writing over it");
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // SQLite stores a NaN as NULL, which the table refuses, and that would fail
    // the whole commit with every other change in it: the key keeps what it had.
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        Log::Error(fmt::format("Preferences: \"{}\" cannot hold {}, which is not a finite number; it keeps {}", key,
                               *f, m_values.count(key) ? "its value" : "no value"));
        // Leaving before the mark is looked up keeps it, so the next finite write still makes the
        // copy.
        return;
    }
    if (auto marked = m_unreadable.find(key); marked != m_unreadable.end()) {
        // Copied out because the erase destroys the string that marked points to.
        const std::string name = *marked;
        m_unreadable.erase(marked);
        // Kind counts in this comparison: int 1 and float 1.0 differ and cause a copy, while
        // rewriting the same value only drops the mark.
        if (auto it = m_values.find(name); it != m_values.end() && it->second != value)
            KeepAside(name, PreferenceValue(it->second));
    }
    // Most writes replace a value (the money, on every dig): no new key to build then.
    auto it = m_values.find(key);
    if (it != m_values.end())
        it->second = std::move(value);
    else
        it = m_values.emplace(std::string(key), std::move(value)).first;
    // The argument may have been moved from by now, so the backend gets the map's own key and
    // value.
    Persist(it->first, it->second);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = m_values.find(key);
    std::string* text = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    // A value marked unreadable is copied aside first, which Set does.
    if (!text || m_unreadable.find(key) != m_unreadable.end()) return Set(key, std::string(value));
    text->assign(value);
    Persist(it->first, it->second);
}

void PreferenceStore::SetAll(const PreferenceStore& other) {
    // Merges: keys that the other store lacks keep their values here.
    for (const auto& [key, value] : other.m_values) Set(key, value);
}

void PreferenceStore::DeleteAll() {
    m_values.clear();
    m_unreadable.clear();
    PersistDeleteAll();
}

namespace {
bool g_unwrittenOnClose = false;
}  // namespace

bool PreferenceStore::UnwrittenOnClose() { return g_unwrittenOnClose; }

void PreferenceStore::NoteUnwrittenOnClose() { g_unwrittenOnClose = true; }

PreferenceStore& PreferenceStore::Current() { return *Installed(); }

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) {
    // Assigning destroys the previous store, which ends every reference Current() gave to it and
    // lets a backend's destructor write what is pending.
    Installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}
