/*
 * Keeps a game's preferences in memory and saves them as one JSON text in an ItemStorage.
 * Construction reads the item through LoadItem and LoadText, falling back on the backups when the
 * text does not parse as a save. After that Persist only marks the store dirty, and EndFrame or an
 * explicit Commit leads to Write, which serialises everything through Text. ToJson and FromJson
 * are the two directions of the value format and have to change together. The order inside Write
 * matters: an unread item is copied aside first, then the save is written, then a backup is made.
 */
#include "platform/persist/StoragePreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"

using nlohmann::json;

namespace {
// The longest a change waits in memory before it is committed.
constexpr std::chrono::seconds kCommitEvery{1};
// Marks the item as this store's, and the layout of what follows.
constexpr const char* kFormatKey = "railmine-prefs";
// Text writes this number into each save. ReadExport accepts 1 up to this value, so raising it
// makes new exports unreadable to builds that still have the lower number.
constexpr int kFormat = 1;
// A backup's UTC stamp, beside the values.
constexpr const char* kBackedUpKey = "backedUp";
// Counted from the last backup attempt and looked at only inside Write, so a store with no changes
// makes no backups however long it runs.
constexpr std::chrono::minutes kBackupEvery{10};

constexpr const char* kNotice =
    "Your progress cannot be saved: this browser's storage for the page is full or switched off. The game goes on, "
    "and saves again as soon as it can.";

// Strict check that decides whether ToJson may store a text as a plain JSON string. The dump in
// Text replaces invalid bytes, so a wrong yes here would lose the original bytes for good. An
// empty text is valid.
bool ValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xc3 >> 5 is 0x6, so two bytes. A
        // stray continuation byte such as 0x80 matches no pattern and gets 0, which is rejected
        // next.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Strips the length marker from the lead byte. For 0xc3 0xa9 the mask is 0x7f >> 2 = 0x1f,
        // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xe9.
        uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Smallest code point allowed per length, indexed by length, which rejects overlong forms:
        // 0xc0 0x80 decodes to 0, below the 0x80 a two-byte sequence must reach. The next test
        // also rejects surrogates and anything past the end of Unicode.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (char b : bytes) {
        // The cast comes first because char may be signed: a byte above 0x7f would otherwise shift
        // to a negative index into digits. Byte 0xe9 becomes "e9".
        hex += digits[static_cast<unsigned char>(b) >> 4];
        hex += digits[static_cast<unsigned char>(b) & 0xf];
    }
    return hex;
}

// Inverse of Hex, and as narrow as its output: lower-case digits in pairs. "e9" gives 14 * 16 + 9
// = 233; an odd length, an upper-case digit or any other character gives nothing, while an empty
// text gives empty bytes.
std::optional<std::string> Unhex(const std::string& hex) {
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (hex.size() % 2) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// A value as the item holds it: ints and floats as JSON numbers (5 and 5.0
// stay apart), text as a JSON string; what JSON cannot hold as it is (a
// float that is not finite, text that is not UTF-8) as a tagged object.
json ToJson(const PreferenceValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) {
        // Widening to double is exact, so FromJson's narrowing returns the same float.
        if (std::isfinite(*f)) return static_cast<double>(*f);
        return {{"float", std::isnan(*f) ? "nan" : *f > 0 ? "inf" : "-inf"}};
    }
    const std::string& text = std::get<std::string>(value);
    if (ValidUtf8(text)) return text;
    return {{"bytes", Hex(text)}};
}

// Inverse of ToJson. An empty result means the value has no place in a PreferenceValue; LoadText
// then carries it along unread, while ReadExport refuses the whole text.
std::optional<PreferenceValue> FromJson(const json& value) {
    if (value.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so they are compared as uint64_t.
        // Reading them as int64_t first could wrap a huge number to a negative one. 2147483647 is
        // accepted, 2147483648 is not.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
            return std::nullopt;
        }
        const auto i = value.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Checked before the cast, because converting a double beyond float's range is undefined
        // behaviour. Infinities are not expected here; they travel as tagged objects.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (value.is_string()) return value.get<std::string>();
    // Tagged objects have exactly one member, either "float" or "bytes". An object with more
    // members, an unknown tag or a non-string inside falls through to unread.
    if (value.is_object() && value.size() == 1) {
        const std::string tag = value.begin().key();
        const json& inner = value.begin().value();
        if (!inner.is_string()) return std::nullopt;
        const std::string text = inner.get<std::string>();
        if (tag == "float" && text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (tag == "float" && text == "inf") return std::numeric_limits<float>::infinity();
        if (tag == "float" && text == "-inf") return -std::numeric_limits<float>::infinity();
        if (tag == "bytes")
            if (auto bytes = Unhex(text)) return *bytes;
    }
    return std::nullopt;
}
}  // namespace

StoragePreferenceStore::StoragePreferenceStore(std::unique_ptr<ItemStorage> storage, std::string name)
    : m_storage(std::move(storage)), m_name(std::move(name)) {
    m_unseen = !LoadItem();
    // Starts the backup interval at load. Write dereferences m_lastBackup without checking it, so
    // it has to be set before any commit can run.
    m_lastBackup = DeviceClock::Current().UtcNow();
}

StoragePreferenceStore::~StoragePreferenceStore() { Commit(); }

bool StoragePreferenceStore::LoadItem() {
    std::string text, error;
    switch (m_storage->Read(m_name, text, error)) {
        // No item yet is a successful load of an empty store, so the first commit may write
        // without looking again.
        case ItemStorage::Status::Absent: return true;
        case ItemStorage::Status::Unavailable:
            Fail("cannot read \"" + m_name + "\" in the page's storage", error);
            return false;
        case ItemStorage::Status::Found: break;
    }
    if (LoadText(text, m_name)) {
        // What was saved is backed up with the run's first write.
        if (!values().empty()) m_loadedText = text;
        return true;
    }
    // Held until Write has copied it aside, whether or not a backup is restored below.
    m_unreadableItem = text;
    const std::string restored = RestoreBackup();
    Log::Error("Preferences: \"" + m_name + "\" in the page's storage is not a saved game of this game; " +
               (restored.empty() ? "the game starts afresh, and the item is copied aside untouched before the first save"
                                 : "the item is copied aside untouched before the first save, and " + restored));
    return true;
}

bool StoragePreferenceStore::LoadText(const std::string& text, const std::string& name) {
    // With exceptions off, malformed text yields a discarded value, for which is_object() is
    // false, so the next test covers syntax errors too.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc.contains("values") || !doc["values"].is_object())
        return false;
    for (const auto& [key, value] : doc["values"].items()) {
        if (auto read = FromJson(value)) {
            Load(key, std::move(*read));
            continue;
        }
        Log::Error("Preferences: ignored the key \"" + key + "\" in \"" + name +
                   "\": its value is not a 32-bit int, a float or a string; it is kept as it is");
        // Stored as JSON text, which Text parses and puts back under the same key.
        m_skipped.emplace(key, value.dump());
    }
    return true;
}

std::string StoragePreferenceStore::BackupName(int n) const { return m_name + ".backup-" + std::to_string(n); }

std::string StoragePreferenceStore::RestoreBackup() {
    for (int n = 1; n <= kBackups; ++n) {
        std::string text, error;
        // A missing or unavailable slot does not end the search, so a gap at backup-1 still lets
        // backup-2 be used.
        if (m_storage->Read(BackupName(n), text, error) != ItemStorage::Status::Found) continue;
        const json doc = json::parse(text, nullptr, false);
        if (!LoadText(text, BackupName(n))) {
            Log::Warning("Preferences: the backup \"" + BackupName(n) + "\" does not read either");
            continue;
        }
        const std::string when = doc.contains(kBackedUpKey) && doc[kBackedUpKey].is_string()
                                     ? doc[kBackedUpKey].get<std::string>()
                                     : std::string("an unknown time");
        // Written to the save's item with the first commit, the unreadable one copied aside first.
        m_dirty = true;
        m_storage->Notify("Your saved game could not be read. It was restored from its backup of " + when +
                          "; what was played after that is lost.");
        return "the game plays its backup of " + when + " (\"" + BackupName(n) + "\")";
    }
    // An empty result tells LoadItem that the game starts afresh, which picks the wording of its
    // log line.
    return {};
}

bool StoragePreferenceStore::Backup(const std::string& text) {
    // Stamped before anything can fail, so a refused backup waits out another full interval
    // instead of being tried again on every commit.
    m_lastBackup = DeviceClock::Current().UtcNow();
    // Checked as it would be read before it pushes an older one out.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc.contains("values") || !doc["values"].is_object()) {
        Log::Warning("Preferences: the saved game did not read back; no backup was made");
        return false;
    }
    // Sits beside "values", where LoadText ignores it and RestoreBackup reads it to tell the
    // player how old the backup is.
    doc[kBackedUpKey] = DeviceClock::UtcStamp();
    std::string error, older;
    bool done = true;
    // Moves the oldest first: 2 to 3, then 1 to 2. The other direction would overwrite backup-2
    // before it had been moved. The first refused write stops the chain, so backup-1 is not
    // replaced unless its old content was moved up.
    for (int n = kBackups - 1; n >= 1 && done; --n)
        if (m_storage->Read(BackupName(n), older, error) == ItemStorage::Status::Found)
            done = m_storage->Write(BackupName(n + 1), older, error);
    done = done && m_storage->Write(BackupName(1), doc.dump(-1, ' ', true, json::error_handler_t::replace), error);
    if (!done) Log::Warning("Preferences: could not back up \"" + m_name + "\" in the page's storage (" + error + ")");
    return done;
}

// The text is built from memory, so an export still holds the current values when the storage
// refuses the commit.
std::string StoragePreferenceStore::ExportText() {
    Commit();
    return Text();
}

std::unique_ptr<PreferenceStore> StoragePreferenceStore::ReadExport(const std::string& text, std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer() ||
        !doc.contains("values") || !doc["values"].is_object()) {
        error = "it is not a saved game of this game";
        return nullptr;
    }
    if (const auto format = doc[kFormatKey].get<int64_t>(); format > kFormat) {
        error = "it is from a newer version of the game (save format " + std::to_string(format) +
                "; this one reads up to " + std::to_string(kFormat) + ")";
        return nullptr;
    } else if (format < 1) {
        error = "it is not a saved game of this game";
        return nullptr;
    }
    auto values = std::make_unique<MemoryPreferenceStore>();
    for (const auto& [key, value] : doc["values"].items()) {
        const auto read = FromJson(value);
        // Stricter than loading: one value that does not read, or a float that is not finite,
        // refuses the whole text, so the caller never gets a partial import.
        if (!read || (std::holds_alternative<float>(*read) && !std::isfinite(std::get<float>(*read)))) {
            error = "it holds a value this game cannot hold (\"" + key + "\")";
            return nullptr;
        }
        if (const auto* i = std::get_if<int32_t>(&*read)) values->SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&*read)) values->SetFloat(key, *f);
        else values->SetString(key, std::get<std::string>(*read));
    }
    return values;
}

bool StoragePreferenceStore::Replace(const PreferenceStore& imported, std::string& error) {
    // Brings pending changes into the storage first, and lets m_failing reflect a write tried just
    // now if there was anything to write.
    Commit();
    if (m_failing || m_unseen) {
        error = "the page's storage does not take the save now";
        return false;
    }
    // Runs before DeleteAll, while Text still describes the save being replaced. A refusal here
    // leaves both memory and the item alone.
    if (!values().empty() && !Backup(Text())) {
        error = "the page's storage did not take a backup of the save it would replace";
        return false;
    }
    DeleteAll();
    SetAll(imported);
    Commit();
    if (m_failing) {
        error = "the page's storage did not take the imported save";
        return false;
    }
    return true;
}

// Writes nothing itself. The value parameter is unnamed because Text later serialises values() as
// a whole.
void StoragePreferenceStore::Persist(const std::string& key, const PreferenceValue&) {
    m_dirty = true;
    // A value that did not read is the player's as much as one of the wrong
    // kind: it is copied aside before the game's value replaces it.
    auto skipped = m_skipped.find(key);
    if (skipped == m_skipped.end()) return;
    const std::string raw = std::move(skipped->second);
    // The entry has to leave its old key: Text writes m_skipped after values(), so a leftover
    // would overwrite the game's new value in the saved text.
    m_skipped.erase(skipped);
    const std::string base = key + ".unreadable-" + DeviceClock::UtcStamp();
    std::string aside = base;
    // The stamp alone may not be unique, so "-1", "-2" and so on are tried until neither map holds
    // the name.
    for (int n = 1; values().count(aside) || m_skipped.count(aside); ++n) aside = base + "-" + std::to_string(n);
    // Back in m_skipped under the new name, the raw value goes out with the next write, and is
    // carried again after a reload because it still does not read.
    m_skipped.emplace(aside, raw);
    Log::Warning("Preferences: \"" + key + "\" held a value that did not read; copied it to \"" + aside +
                 "\" before writing over it");
}

// Drops the carried values as well, since Text would otherwise write them back after the wipe. An
// item waiting in m_unreadableItem is still copied aside.
void StoragePreferenceStore::PersistDeleteAll() {
    m_skipped.clear();
    m_dirty = true;
}

void StoragePreferenceStore::EndFrame() {
    if (!m_dirty) return;
    const auto now = DeviceClock::Current().UtcNow();
    // A clock set back counts as due, or the next commit would wait for it to catch up.
    const bool due = !m_lastCommit || now - *m_lastCommit >= kCommitEvery || now < *m_lastCommit;
    if (due || m_commitAtFrameEnd) Commit();
}

void StoragePreferenceStore::Commit() {
    m_commitAtFrameEnd = false;
    if (!m_dirty) return;
    // Stamped before the attempt, so when the storage refuses, EndFrame retries about once a
    // second rather than every frame; m_dirty stays set until a write succeeds.
    m_lastCommit = DeviceClock::Current().UtcNow();
    if (m_unseen && !LookAgain()) return;
    Write();
}

// The storage that could not be read at load, read again before a first
// write: a save found there now is kept, as an unreadable item is, since this
// run started without it.
bool StoragePreferenceStore::LookAgain() {
    std::string text, error;
    switch (m_storage->Read(m_name, text, error)) {
        case ItemStorage::Status::Unavailable:
            Fail("cannot read \"" + m_name + "\" in the page's storage", error);
            return false;
        // Kept even if it would parse as a good save: its values are not merged into this run, and
        // Write copies it aside before replacing it.
        case ItemStorage::Status::Found: m_unreadableItem = text; break;
        case ItemStorage::Status::Absent: break;
    }
    m_unseen = false;
    return true;
}

std::string StoragePreferenceStore::Text() const {
    json doc = json::object();
    doc[kFormatKey] = kFormat;
    json& out = doc["values"] = json::object();
    for (const auto& [key, value] : values()) out[key] = ToJson(value);
    // Cannot fail on syntax, since each raw text came from dump() in LoadText.
    for (const auto& [key, raw] : m_skipped) out[key] = json::parse(raw);
    // ASCII only, so that the text crosses into the page's strings unchanged;
    // a key that is not UTF-8 (only a script's could be) is written with
    // replacement characters rather than not at all.
    return doc.dump(-1, ' ', true, json::error_handler_t::replace);
}

bool StoragePreferenceStore::Write() {
    std::string error;
    if (m_unreadableItem) {
        const std::string base = m_name + ".unreadable-" + DeviceClock::UtcStamp();
        std::string aside = base, existing;
        // Looks for a free name, so an earlier copy with the same stamp is not overwritten.
        for (int n = 1; m_storage->Read(aside, existing, error) == ItemStorage::Status::Found; ++n)
            aside = base + "-" + std::to_string(n);
        // Returning here leaves the main item untouched and m_unreadableItem set, so the next
        // commit tries the copy again before writing.
        if (!m_storage->Write(aside, *m_unreadableItem, error)) {
            Fail("cannot copy \"" + m_name + "\" aside in the page's storage", error);
            return false;
        }
        Log::Warning("Preferences: copied \"" + m_name + "\" as it was to \"" + aside + "\" before writing over it");
        // Cleared as soon as the copy is stored; if the write below is refused, the retry does not
        // make a second copy.
        m_unreadableItem.reset();
    }
    const std::string text = Text();
    if (!m_storage->Write(m_name, text, error)) {
        Fail("cannot write \"" + m_name + "\" in the page's storage", error);
        return false;
    }
    // The save as this run found it, once the run writes; then every ten minutes of play.
    if (m_loadedText) {
        // The result is ignored on purpose of the flow: the save itself is already stored, so a
        // refused backup is logged by Backup and does not mark the store as failing.
        Backup(*m_loadedText);
        m_loadedText.reset();
    } else if (const auto now = DeviceClock::Current().UtcNow();
               now - *m_lastBackup >= kBackupEvery || now < *m_lastBackup) {
        Backup(text);
    }
    if (m_failing) Log::Info("Preferences: writing \"" + m_name + "\" again");
    m_failing = false;
    // The only place the flag is cleared, so changes stay pending through every refused write.
    m_dirty = false;
    return true;
}

// A storage that refuses one write refuses the next ones too: said once, not on every dig.
void StoragePreferenceStore::Fail(const std::string& what, const std::string& error) {
    if (!m_failing) {
        Log::Error("Preferences: " + what + " (" + error +
                   "); changes are kept in memory and written when it works again");
        m_storage->Notify(kNotice);
    }
    // Stays set until Write succeeds. persistent() reports it, and Replace refuses to start while
    // it is set.
    m_failing = true;
}
