#pragma once
// The preference store in a storage of named text items: the browser's
// localStorage (platform/web/LocalStorage.h), or a test's own. The whole store
// is one JSON value in one item, so every commit replaces it whole: a spend
// and what it bought land together, or neither does.
//
// Commits follow the store's rules (PreferenceStore.h): at the end of a frame
// once a second of the device clock has passed, at once when asked for, on
// Commit and on closing. A storage that refuses a write (full, or switched
// off by the player) keeps the game playing from memory: the error is logged
// and told to the player once, the next commits try again, and the item
// already there is never touched by a failed write. A storage that cannot be
// read at all at load is looked at again before each commit, and written only
// once it can be read.
//
// Nothing the player had is lost at load: an item that is not this store's
// JSON is copied to "NAME.unreadable-<UTC stamp>" before anything is written
// over it, and a value that does not read (a number beyond 32 bits, a list)
// is read as absent, with a warning, and carried along in every write until
// the game sets its key, when it is first copied to "KEY.unreadable-<UTC
// stamp>" as PreferenceStore::MarkUnreadable does for values of the wrong kind.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/persist/PreferenceStore.h"

// Named text items, such as a page's localStorage.
class ItemStorage {
public:
    enum class Status { Found, Absent, Unavailable };
    virtual ~ItemStorage() = default;
    // The text of item `name` into `text`; the reason in `error` when the storage cannot be read.
    virtual Status Read(const std::string& name, std::string& text, std::string& error) = 0;
    // False, with the reason in `error`, when the storage refuses the item.
    virtual bool Write(const std::string& name, const std::string& text, std::string& error) = 0;
    // Tells the player of trouble with the storage (the page shows it); nothing by default.
    virtual void Notify(const std::string& text) { (void)text; }
};

// Backups: the run's first write also keeps the save as the run found it in
// "NAME.backup-1", the older ones moving up to "NAME.backup-3" and the oldest
// dropped, and so does a write every ten minutes of the device clock after.
// An item that is not this store's JSON is played from the newest backup
// that reads (and told to the player), else afresh.
class StoragePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kItemName = "railmine.prefs";
    static constexpr int kBackups = 3;

    // Loads the item `name` of `storage`; never fails (see above).
    explicit StoragePreferenceStore(std::unique_ptr<ItemStorage> storage, std::string name = kItemName);
    ~StoragePreferenceStore() override;

    // False while the last write was refused and this run's changes live in memory only.
    bool persistent() const { return !m_failing; }

    void CommitAtFrameEnd() override { m_commitAtFrameEnd = true; }
    void EndFrame() override;
    void Commit() override;
    void SaveAll() override { Commit(); }

    // The save as one text to keep elsewhere (an export): this store's JSON, committed first.
    std::string ExportText();
    // The values of an exported text; none, with `error` set, when it is not
    // a save of this game, is of a newer format or holds a value that does not read.
    static std::unique_ptr<PreferenceStore> ReadExport(const std::string& text, std::string& error);
    // Replaces every value with `imported`, the save as it was kept as the
    // newest backup first; false, with `error` set and the item in the
    // storage as it was, when the storage does not take the backup or the save.
    bool Replace(const PreferenceStore& imported, std::string& error);

protected:
    void Persist(const std::string& key, const PreferenceValue& value) override;
    void PersistDeleteAll() override;

private:
    // Reads the item into memory; false when the storage cannot be read.
    bool LoadItem();
    // Loads a text of this store's JSON; false when it is not one.
    bool LoadText(const std::string& text, const std::string& name);
    std::string BackupName(int n) const;
    // Loads the newest backup that reads; says which, or nothing when none does.
    std::string RestoreBackup();
    // Keeps `text`, checked, as the newest backup; false when the storage refuses it.
    bool Backup(const std::string& text);
    bool LookAgain();
    // Writes the whole store; false (logged once) when the storage refuses it.
    bool Write();
    void Fail(const std::string& what, const std::string& error);
    std::string Text() const;

    std::unique_ptr<ItemStorage> m_storage;
    std::string m_name;
    // Values that did not read at load, as they were written (JSON text): kept
    // in every write, and copied aside before the game's first set of their key.
    std::map<std::string, std::string, std::less<>> m_skipped;
    // An unreadable item to copy aside before the first write over it.
    std::optional<std::string> m_unreadableItem;
    // The item as loaded, backed up by the run's first write.
    std::optional<std::string> m_loadedText;
    std::optional<std::chrono::system_clock::time_point> m_lastBackup;
    // The storage could not be read at load: each commit looks again before
    // it writes, so that what is there is never written over unseen.
    bool m_unseen = false;
    bool m_dirty = false;
    bool m_failing = false;
    bool m_commitAtFrameEnd = false;
    std::optional<std::chrono::system_clock::time_point> m_lastCommit;
};
