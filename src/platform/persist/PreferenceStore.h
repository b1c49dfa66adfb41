#pragma once
// The preference store: the player's persistent values by key, each a 32-bit
// int, a float or a string. Reading a key as another kind than it was set
// gives the default, as an absent key does. One store is current for the
// whole process; tests and tools install their own.
//
// Every backend keeps all values in memory and reads from there, so a set is
// visible at once. A backend with storage groups changes into commits: the
// engine ends each frame with EndFrame(), which commits when a second of the
// device clock has passed since the last commit or when a commit was asked
// for; Commit() writes at once. A killed process loses at most the last
// second of changes, and never part of a frame.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PreferenceValue = std::variant<int32_t, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // The value with its kind; null when the key is absent.
    const PreferenceValue* Get(std::string_view key) const;
    // Every key held, in order.
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    // A key that holds text already takes the new text in the room the old
    // one had: a value rewritten often (the money) allocates nothing.
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();
    // Sets every value `other` holds here, as SetInt, SetFloat and SetString would.
    void SetAll(const PreferenceStore& other);
    // A stored value its reader could not read (it read the default): before
    // anything writes over it, it is copied to a key of its own,
    // "KEY.unreadable-<UTC stamp>", and the copy is logged, so that what the
    // player had is never lost to a default. True when the key was not marked
    // yet, so that a reader that loads again (a map switch) reports it once.
    bool MarkUnreadable(std::string_view key) const;

    // Puts this frame's changes on disk when the frame ends: a spend and what
    // it bought are never lost, and land together.
    virtual void CommitAtFrameEnd() {}
    // The end of a frame (the engine calls it): commits when due.
    virtual void EndFrame() {}
    // Writes every pending change now (focus loss, exit).
    virtual void Commit() {}
    // Commits and settles the storage (for example before a backup copies the file).
    virtual void SaveAll() {}

    // The store of the process: an empty in-memory one until one is installed.
    static PreferenceStore& Current();
    // Replaces the current store; null installs a fresh in-memory one.
    static void Install(std::unique_ptr<PreferenceStore> store);
    // True once a store with storage has closed with changes it could not write.
    static bool UnwrittenOnClose();

protected:
    using Values = std::map<std::string, PreferenceValue, std::less<>>;

    // Backends with storage note one change to write (the value is already in memory).
    virtual void Persist(const std::string& key, const PreferenceValue& value) = 0;
    virtual void PersistDeleteAll() = 0;

    const Values& values() const { return m_values; }
    static void NoteUnwrittenOnClose();
    // Fills memory from storage without writing it back.
    void Load(std::string key, PreferenceValue value) { m_values.insert_or_assign(std::move(key), std::move(value)); }

private:
    void Set(std::string_view key, PreferenceValue value);
    void KeepAside(const std::string& key, const PreferenceValue& value);
    template <class T>
    const T* Find(std::string_view key) const;

    Values m_values;
    // Marked by readers, which only read; cleared by the write that copies it.
    mutable std::set<std::string, std::less<>> m_unreadable;
};

// Values for this run only: the store of tests and the fallback when no
// storage can be used.
class MemoryPreferenceStore final : public PreferenceStore {
protected:
    void Persist(const std::string&, const PreferenceValue&) override {}
    void PersistDeleteAll() override {}
};
