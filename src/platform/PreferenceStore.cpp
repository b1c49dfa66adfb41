/*
 * Answers typed preference reads from a map in memory. Set and DeleteAll change that map first and
 * then hand the change to Persist or PersistDeleteAll, so a read straight after a write already
 * sees it. One store is installed at a time and reached through Current.
 */
#include "platform/PreferenceStore.h"

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
    // A value held under another type counts as absent: GetInt on a key set as a float returns the
    // default, unconverted.
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : std::get_if<T>(&it->second);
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

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

const PreferenceValue* PreferenceStore::Get(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Persist gets the map's own key and value, because `value` has been moved from by then.
    auto [it, inserted] = m_values.insert_or_assign(std::string(key), std::move(value));
    Persist(it->first, it->second);
}

void PreferenceStore::SetAll(const PreferenceStore& other) {
    // Goes through Set so that each pair is persisted too; keys that `other` lacks stay.
    for (const auto& [key, value] : other.m_values) Set(key, value);
}

void PreferenceStore::DeleteAll() {
    m_values.clear();
    PersistDeleteAll();
}

PreferenceStore& PreferenceStore::Current() { return *Installed(); }

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) {
    // Destroys the previous store, so a reference kept from Current must not outlive this call.
    Installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}
