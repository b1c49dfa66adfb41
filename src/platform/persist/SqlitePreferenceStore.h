#pragma once
// The preference store on disk: one SQLite database, DIRECTORY/prefs.db, one
// row per key. Changes are grouped into one transaction (WAL journal) at the
// end of a frame at most once a second of the device clock, at once when a
// commit is asked for, on Commit and on closing: a process that is killed
// loses at most the last second of changes, and the file stays whole. A
// commit per change would write a page per dig, hundreds of megabytes an hour.
//
// Opening never fails and writes nothing before the file is checked whole. A
// file that is not a readable database of this game (damaged, or another
// program's) is renamed aside untouched (prefs.db.broken-<UTC stamp>) and the
// newest good backup takes its place (empty when there is none); a folder or
// file that cannot be written loads what it can and keeps this run's changes
// in memory; a full disk is tried again at each commit. Each of these logs one
// error, and so does closing with changes that could not be written.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/persist/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // $XDG_DATA_HOME/FOLDER, else $HOME/.local/share/FOLDER, FOLDER being the
    // application's data folder; none when neither is set or it has no folder.
    static std::optional<std::filesystem::path> DefaultDirectory();

    // Opens DIRECTORY/prefs.db, creating the folder (0700) and the file (0600) when missing.
    explicit SqlitePreferenceStore(const std::filesystem::path& directory);
    ~SqlitePreferenceStore() override;

    // The values of DIRECTORY/prefs.db in a store of memory only, with
    // nothing written in DIRECTORY: the file and its journal are copied into a
    // private temporary folder and read there, so that not even SQLite's
    // recovery of a journal or its shared-memory file touches the original.
    // None, with `error` set, when there is no such file or it is not a whole
    // preferences database of this game.
    static std::unique_ptr<SqlitePreferenceStore> ReadCopy(const std::filesystem::path& directory,
                                                           std::string& error);

    // The backups of the last good save beside it: prefs.backup-1.db the
    // newest, up to kBackups; one is made as a store opens a save that holds
    // anything, and every kBackupEvery of the device clock after.
    static constexpr int kBackups = 3;
    static constexpr std::chrono::minutes kBackupEvery{10};
    static std::filesystem::path BackupPath(const std::filesystem::path& directory, int n);
    // Commits, copies the save (VACUUM INTO) beside it and, once the copy is
    // found whole and ours as at opening, makes it prefs.backup-1.db, the
    // others moving one up and the oldest dropped. False, with `error` set and
    // the backups as they were, when no backup was made.
    bool Backup(std::string& error);
    // Whether the latest backup of this store (the one made as it opened, say) was made.
    bool backedUp() const { return m_backedUp; }

    // An exported save is a database of the same one table, marked as this
    // game's (application_id) with the version of its format (user_version).
    static constexpr int32_t kApplicationId = 0x524d5356;  // "RMSV"
    static constexpr int32_t kExportVersion = 1;
    // Writes the save in DIRECTORY, checked whole first, to FILE (replaced
    // only once the new one is written). False with `error` set otherwise.
    static bool Export(const std::filesystem::path& directory, const std::filesystem::path& file, std::string& error);
    // The values of an exported save, read without writing to it; none, with
    // `error` set, when it is no export of this game, is from a newer version,
    // is damaged or holds a value memory cannot hold.
    static std::unique_ptr<SqlitePreferenceStore> ReadExport(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& path() const { return m_path; }
    // True when every change is on disk.
    bool written() const { return m_db && m_pending.empty() && !m_clearPending; }
    // False when this run's changes stay in memory.
    bool persistent() const { return m_db != nullptr; }

    void CommitAtFrameEnd() override { m_commitAtFrameEnd = true; }
    void EndFrame() override;
    void Commit() override;
    // Commits, then checkpoints the journal into the database file.
    void SaveAll() override;

protected:
    void Persist(const std::string& key, const PreferenceValue& value) override;
    void PersistDeleteAll() override;

private:
    // A store of memory only, for ReadCopy.
    SqlitePreferenceStore() = default;
    // ReadCopy, also writing the checked copy to `exportTo` when given.
    static std::unique_ptr<SqlitePreferenceStore> ReadCopyTo(const std::filesystem::path& directory,
                                                             const std::filesystem::path* exportTo,
                                                             std::string& error);

    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenResult { Open, Broken, Inaccessible };

    // Reads an existing file without writing to it: Broken unless it is whole
    // and holds nothing but this game's table, whose values it then loads.
    OpenResult CheckAndLoad(std::string& error);
    OpenResult OpenWritable(std::string& error);
    // `journals`: the journal files may be read (and SQLite's shared memory
    // file made); else the file alone is read as it stands.
    void LoadReadOnly(const std::string& writeError, bool journals);
    // `access` tells a file that cannot be read now from one that is not ours.
    static bool IsIntact(sqlite3* db, std::string& error, bool& access);
    // Whether the file holds this game's table (false: it is empty, so ours
    // too); none with `error` set when it holds anything else.
    static std::optional<bool> HoldsOurTable(sqlite3* db, std::string& error, bool& access);
    bool LoadFrom(sqlite3* db, std::string& error);
    bool SetAside(const std::string& reason);
    // Once the save is set aside: copies the newest backup that is whole and
    // ours into its place and loads it; says so, or nothing when there is none.
    std::string RestoreBackup();
    // Checks the database `db` as CheckAndLoad does, loading its values here.
    bool CheckOpen(sqlite3* db, std::string& error);
    void Close();
    // Opens the file for writing again when it failed with a disk that may take writes later.
    void Reopen();

    // Writes every change not yet on disk in one transaction.
    void Flush();
    bool WritePending();
    Statement Prepare(const char* sql);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    Statement m_begin, m_commit, m_upsert, m_delete, m_deleteAll, m_copy;
    // Keys in the file whose values memory cannot hold (a blob, an integer
    // beyond 32 bits): not loaded, but copied aside before a set writes over them.
    std::set<std::string, std::less<>> m_skipped;
    // Skipped keys written since the last commit, with the key each one's old
    // value is copied to in the same transaction.
    std::map<std::string, std::string, std::less<>> m_asides;
    // Keys whose latest change is not on disk yet (a write failed).
    std::set<std::string, std::less<>> m_pending;
    bool m_clearPending = false;
    bool m_failing = false;
    // The file could not be opened for writing (a full disk): each commit tries again.
    bool m_retryOpen = false;
    bool m_commitAtFrameEnd = false;
    // Device-clock time of the last commit; none before the first.
    std::optional<std::chrono::system_clock::time_point> m_lastCommit;
    bool m_backedUp = false;
    // A copy only checked, never played: what LoadFrom skips is not logged.
    bool m_checking = false;
    // Device-clock time of the last backup; none before the first.
    std::optional<std::chrono::system_clock::time_point> m_lastBackup;
};
