#include "platform/persist/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/persist/FolderLock.h"
#include "platform/services/AppSettings.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/FolderFile.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace {
// Opening and closing may wait for another program's lock; a commit in play
// runs on the frame loop and gives up after a few milliseconds instead.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kPlayBusyTimeoutMs = 4;
// The longest a change waits in memory before it is committed.
constexpr std::chrono::seconds kCommitEvery{1};

// The key is the primary key; the value column has no declared type, so each
// value keeps the kind it was bound with (INTEGER, REAL or TEXT).
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// SQLite would create the file with 0644; create it first so that it never exists with wider rights.
void CreateFileIfMissing(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// Errors that say the storage cannot be reached, as opposed to a file that is not a database.
bool IsAccessError(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM: return true;
        default: return false;
    }
}

// A full disk, or one that fails a write: it may take one again later in the run.
bool IsPassing(int code) { return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR; }

// A name beside `path` that no file has yet.
fs::path FreeAsideName(const fs::path& path) {
    const std::string base = path.string() + ".broken-" + DeviceClock::UtcStamp();
    std::error_code ec;
    fs::path candidate = base;
    for (int n = 1; fs::exists(candidate, ec) || ec; ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string Shown(std::string_view text) {
    constexpr size_t kLongest = 60;
    return "\"" + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "...\"" : "\"");
}

// "2027-01-03 18:40 UTC": when a file was last written, for the player to read.
std::string WrittenAt(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "an unknown time";
    std::tm utc{};
    gmtime_r(&st.st_mtime, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

// The one integer a pragma reads as; none when it does not read.
std::optional<int64_t> PragmaInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<int64_t> value;
    if (sqlite3_step(raw) == SQLITE_ROW) value = sqlite3_column_int64(raw, 0);
    sqlite3_finalize(raw);
    return value;
}

std::string ErrorText(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

// The path as an SQLite file URI; the characters that would start a query or
// an escape are percent-encoded so that no folder name can add URI options.
std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}
// Writes the checked database `db` to `file` as an export: a copy of its own
// (VACUUM INTO), marked as this game's with the format's version, in place
// of `file` only once it is whole.
bool WriteExport(sqlite3* db, const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::path fresh = file.string() + ".part";
    fs::remove(fresh, ec);
    CreateFileIfMissing(fresh);
    sqlite3_stmt* vacuum = nullptr;
    const std::string name = fresh.string();
    bool done = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr) == SQLITE_OK &&
                sqlite3_bind_text(vacuum, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC) == SQLITE_OK &&
                sqlite3_step(vacuum) == SQLITE_DONE;
    if (!done) error = "cannot write " + Quoted(fresh) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(vacuum);
    if (done) {
        sqlite3* out = nullptr;
        const std::string mark = "PRAGMA journal_mode=DELETE; PRAGMA application_id=" +
                                 std::to_string(SqlitePreferenceStore::kApplicationId) +
                                 "; PRAGMA user_version=" + std::to_string(SqlitePreferenceStore::kExportVersion);
        done = sqlite3_open_v2(fresh.c_str(), &out, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
               sqlite3_exec(out, mark.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!done) error = "cannot write " + Quoted(fresh) + ": " + ErrorText(out, SQLITE_CANTOPEN);
        sqlite3_close_v2(out);
    }
    if (done) {
        fs::rename(fresh, file, ec);
        if (ec) error = "cannot name it " + Quoted(file) + ": " + ec.message();
        done = !ec;
    }
    if (!done) fs::remove(fresh, ec);
    return done;
}
}  // namespace

void SqlitePreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::optional<fs::path> SqlitePreferenceStore::DefaultDirectory() {
    const std::string& folder = AppSettings::Current().dataFolder;
    if (folder.empty()) return std::nullopt;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / folder;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / folder;
    return std::nullopt;
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& directory) : m_path(directory / kFileName) {
    std::string error;
    if (!FolderLock::MakeFolder(directory, error)) {
        Log::Error("Preferences: cannot create the folder " + Quoted(directory) + " (" + error +
                   "); this run's changes are kept in memory only");
        return;
    }
    // SQLite follows links for the file and its journals: one that leads out
    // of the folder would take the game's writes to any file at all. The file
    // is then only read, as it stands, and the run plays from memory.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path name = m_path.string() + suffix;
        if (std::string why; !FolderFile::Inside({directory}, name, why)) {
            LoadReadOnly(name.filename().string() + ": " + why, false);
            return;
        }
    }
    // Nothing is written to a file until it has been read whole and found to
    // be ours, so that whatever is set aside is the file as the player had it.
    OpenResult result = CheckAndLoad(error);
    if (result == OpenResult::Broken) {
        if (!SetAside(error)) return;
        result = OpenResult::Open;
    }
    if (result == OpenResult::Open) result = OpenWritable(error);
    if (result != OpenResult::Open) LoadReadOnly(error, true);
    // Written, as during play, by the first commit that opens it.
    if (m_retryOpen) m_failing = true;
    if (m_db) m_lastBackup = DeviceClock::Current().UtcNow();
    // A fresh save would push the backups of an older one out; it has nothing to keep.
    if (m_db && !values().empty()) {
        if (std::string why; !Backup(why))
            Log::Warning("Preferences: could not back up " + Quoted(m_path) + " (" + why + ")");
    }
}

fs::path SqlitePreferenceStore::BackupPath(const fs::path& directory, int n) {
    return directory / ("prefs.backup-" + std::to_string(n) + ".db");
}

bool SqlitePreferenceStore::CheckOpen(sqlite3* db, std::string& error) {
    bool access = false;
    const std::optional<bool> table = IsIntact(db, error, access) ? HoldsOurTable(db, error, access) : std::nullopt;
    return table && (!*table || LoadFrom(db, error));
}

bool SqlitePreferenceStore::Backup(std::string& error) {
    m_lastBackup = DeviceClock::Current().UtcNow();
    m_backedUp = false;
    if (!m_db) {
        error = "it is not open for writing";
        return false;
    }
    Commit();
    if (m_failing) {
        error = "its latest changes are not written yet";
        return false;
    }
    const fs::path directory = m_path.parent_path();
    const fs::path fresh = directory / "prefs.backup-new.db";
    std::error_code ec;
    // What is left there is only ever a copy of ours that was not checked (a killed backup).
    fs::remove(fresh, ec);
    // Empty, and so taken by VACUUM INTO, with the save's own rights.
    CreateFileIfMissing(fresh);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    Statement vacuum(raw);
    const std::string name = fresh.string();
    sqlite3_bind_text(raw, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_DONE) {
        error = "cannot copy it to " + Quoted(fresh) + ": " + sqlite3_errmsg(m_db);
        vacuum.reset();
        fs::remove(fresh, ec);
        return false;
    }
    vacuum.reset();
    // The copy is checked as a save is at opening, in a store of its own.
    sqlite3* db = nullptr;
    bool good = sqlite3_open_v2((FileUri(fresh) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                nullptr) == SQLITE_OK;
    if (good) {
        SqlitePreferenceStore check;
        check.m_path = fresh;
        check.m_checking = true;
        good = check.CheckOpen(db, error) && check.values().size() == values().size();
        if (good && !error.empty()) error.clear();
        else if (!good && error.empty()) error = "the copy does not hold what the save holds";
    } else {
        error = ErrorText(db, SQLITE_CANTOPEN);
    }
    sqlite3_close_v2(db);
    if (!good) {
        error = "the copy " + Quoted(fresh) + " did not check whole: " + error;
        fs::remove(fresh, ec);
        return false;
    }
    for (int n = kBackups - 1; n >= 1; --n)
        if (fs::exists(BackupPath(directory, n), ec)) fs::rename(BackupPath(directory, n), BackupPath(directory, n + 1), ec);
    fs::rename(fresh, BackupPath(directory, 1), ec);
    if (ec) {
        error = "cannot name it " + Quoted(BackupPath(directory, 1)) + ": " + ec.message();
        return false;
    }
    m_backedUp = true;
    return true;
}

std::string SqlitePreferenceStore::RestoreBackup() {
    const fs::path directory = m_path.parent_path();
    std::error_code ec;
    for (int n = 1; n <= kBackups; ++n) {
        const fs::path backup = BackupPath(directory, n);
        if (!fs::is_regular_file(backup, ec)) continue;
        if (std::string why; !FolderFile::Inside({directory}, backup, why)) continue;
        // Checked before it is copied, and read again as the save once it is in place.
        sqlite3* db = nullptr;
        bool good = sqlite3_open_v2((FileUri(backup) + "?immutable=1").c_str(), &db,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        std::string error;
        if (good) {
            SqlitePreferenceStore check;
            check.m_path = backup;
            check.m_checking = true;
            good = check.CheckOpen(db, error);
        }
        sqlite3_close_v2(db);
        if (!good) {
            Log::Warning("Preferences: the backup " + Quoted(backup) + " does not read either (" + error + ")");
            continue;
        }
        const std::string when = WrittenAt(backup);
        if (!fs::copy_file(backup, m_path, ec) || CheckAndLoad(error) != OpenResult::Open) {
            Log::Error("Preferences: cannot restore the backup " + Quoted(backup) + " (" +
                       (ec ? ec.message() : error) + ")");
            // Only the copy just made is removed; the backup stays.
            fs::remove(m_path, ec);
            continue;
        }
        return "restored the save from its backup of " + when + " (" + Quoted(backup) +
               "); what was played after that is only in the file set aside";
    }
    return {};
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::ReadCopy(const fs::path& directory,
                                                                       std::string& error) {
    return ReadCopyTo(directory, nullptr, error);
}

bool SqlitePreferenceStore::Export(const fs::path& directory, const fs::path& file, std::string& error) {
    return ReadCopyTo(directory, &file, error) != nullptr;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::ReadExport(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "there is no file " + Quoted(file);
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        error = Quoted(file) + " is not a file";
        return nullptr;
    }
    // Read as it stands: nothing, not even a journal, is made beside it.
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->m_path = file;
    store->m_checking = true;
    const std::optional<int64_t> id = code == SQLITE_OK ? PragmaInt(db, "PRAGMA application_id") : std::nullopt;
    const std::optional<int64_t> version = id ? PragmaInt(db, "PRAGMA user_version") : std::nullopt;
    bool read = false;
    if (!id || !version) {
        error = Quoted(file) + " is not a saved game (not a database: " + ErrorText(db, code) + ")";
    } else if (*id != kApplicationId || *version < 1) {
        error = Quoted(file) + " is not a saved game of this game (export one with --export-save)";
    } else if (*version > kExportVersion) {
        error = Quoted(file) + " is from a newer version of the game (save format " + std::to_string(*version) +
                "; this one reads up to " + std::to_string(kExportVersion) + ")";
    } else if (!store->CheckOpen(db, error)) {
        error = Quoted(file) + " is not a whole saved game (" + error + ")";
    } else if (!store->m_skipped.empty()) {
        error = Quoted(file) + " holds a value this game cannot hold (\"" + *store->m_skipped.begin() +
                "\" is not a 32-bit int, a float or a string)";
    } else {
        read = true;
    }
    sqlite3_close_v2(db);
    if (!read) return nullptr;
    return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::ReadCopyTo(const fs::path& directory,
                                                                         const fs::path* exportTo,
                                                                         std::string& error) {
    const fs::path source = directory / kFileName;
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (!fs::exists(status)) {
        error = std::string("no saved game (") + kFileName + ") in " + directory.string();
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        error = Quoted(source) + " is not a file";
        return nullptr;
    }
    std::string folder = (fs::temp_directory_path(ec) / "railmine-save-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
        error = std::string("cannot make a temporary folder to read it in (") + std::strerror(errno) + ")";
        return nullptr;
    }
    const fs::path copy = fs::path(folder) / kFileName;
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->m_path = source;
    bool read = true;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = source.string() + suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        if (!fs::copy_file(from, copy.string() + suffix, ec)) {
            error = "cannot copy " + Quoted(from) + " (" + ec.message() + ")";
            read = false;
            break;
        }
    }
    if (read) {
        // Writable, so that the copy's journal is played back as the game would.
        sqlite3* db = nullptr;
        const int code = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        bool access = false;
        std::optional<bool> table;
        if (code != SQLITE_OK) {
            error = ErrorText(db, code);
            read = false;
        } else if (!IsIntact(db, error, access) || !(table = HoldsOurTable(db, error, access)) ||
                   (*table && !store->LoadFrom(db, error))) {
            read = false;
        } else if (exportTo) {
            read = WriteExport(db, *exportTo, error);
        }
        sqlite3_close_v2(db);
    }
    fs::remove_all(folder, ec);
    if (!read) return nullptr;
    return store;
}

// Flushes without asking the device clock, which may be gone when the store closes at exit.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The last chance to write: worth waiting for a lock to be let go.
    if (m_db) sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    Reopen();
    Flush();
    if ((m_db || m_retryOpen) && (!m_pending.empty() || m_clearPending)) {
        Log::Error("Preferences: closing with " + std::to_string(m_pending.size()) + " changes that " + Quoted(m_path) +
                   " would not take; they are lost");
        NoteUnwrittenOnClose();
    }
    Close();
}

void SqlitePreferenceStore::Reopen() {
    if (m_db || !m_retryOpen) return;
    std::string error;
    m_retryOpen = false;
    // A failure sets it again when it may pass another time (the disk is still full).
    OpenWritable(error);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckAndLoad(std::string& error) {
    std::error_code ec;
    // A missing or empty file is a new database: there is nothing to check or keep.
    if (const uintmax_t size = fs::file_size(m_path, ec); ec || size == 0) return OpenResult::Open;
    // Read only; without a journal beside it the file is read as it stands,
    // so that not even an empty journal is created next to a foreign file.
    const bool journal = fs::exists(m_path.string() + "-wal", ec);
    const std::string uri = FileUri(m_path) + (journal ? "?mode=ro" : "?immutable=1");
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    OpenResult result = OpenResult::Open;
    if (code != SQLITE_OK) {
        error = ErrorText(db, code);
        result = IsAccessError(code) ? OpenResult::Inaccessible : OpenResult::Broken;
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        bool access = false;
        std::optional<bool> table;
        if (!IsIntact(db, error, access) || !(table = HoldsOurTable(db, error, access)) ||
            (*table && !LoadFrom(db, error))) {
            access = access || IsAccessError(sqlite3_extended_errcode(db));
            result = access ? OpenResult::Inaccessible : OpenResult::Broken;
        }
    }
    sqlite3_close_v2(db);
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenWritable(std::string& error) {
    CreateFileIfMissing(m_path);
    const int code = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        error = ErrorText(m_db, code);
        Close();
        m_retryOpen = IsPassing(code);
        return IsAccessError(code) ? OpenResult::Inaccessible : OpenResult::Broken;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // NORMAL in WAL mode: a commit is in the journal before the call returns,
    // which is what survives a killed process; it skips only the per-commit fsync.
    int rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        m_begin = Prepare("BEGIN IMMEDIATE");
        m_commit = Prepare("COMMIT");
        m_upsert = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2");
        m_delete = Prepare("DELETE FROM prefs WHERE key = ?1");
        m_deleteAll = Prepare("DELETE FROM prefs");
        m_copy = Prepare("INSERT INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1");
        if (m_begin && m_commit && m_upsert && m_delete && m_deleteAll && m_copy) {
            sqlite3_busy_timeout(m_db, kPlayBusyTimeoutMs);
            return OpenResult::Open;
        }
    }
    rc = sqlite3_extended_errcode(m_db);
    error = sqlite3_errmsg(m_db);
    Close();
    m_retryOpen = IsPassing(rc);
    return IsAccessError(rc) ? OpenResult::Inaccessible : OpenResult::Broken;
}

bool SqlitePreferenceStore::IsIntact(sqlite3* db, std::string& error, bool& access) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    Statement check(raw);
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        access = IsAccessError(rc);
        return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (verdict && std::string_view(verdict) == "ok") return true;
    error = "damaged: " + Shown(verdict ? verdict : "");
    return false;
}

std::optional<bool> SqlitePreferenceStore::HoldsOurTable(sqlite3* db, std::string& error, bool& access) {
    // Exactly the one table of kSchema (with the index of its key), or nothing
    // yet; anything more belongs to another program.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    Statement objects(raw);
    bool hasTable = false;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string_view kind = type ? type : "", named = name ? name : "";
        if (kind == "table" && named == "prefs") {
            hasTable = true;
        } else if (!(kind == "index" && named == "sqlite_autoindex_prefs_1")) {
            error = "not this game's preferences: it holds the " + std::string(kind) + " " + Shown(named);
            return std::nullopt;
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        access = IsAccessError(rc);
        return std::nullopt;
    }
    if (!hasTable) return false;
    // The key must be the table's primary key, which every write relies on.
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    Statement columns(raw);
    std::string shape;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        shape += std::string(name ? name : "") + (sqlite3_column_int(raw, 1) == 1 ? "*" : "") + " ";
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        access = IsAccessError(rc);
        return std::nullopt;
    }
    if (shape == "key* value ") return true;
    error = "not this game's preferences: its prefs table is not keyed by \"key\" with a \"value\"";
    return std::nullopt;
}

bool SqlitePreferenceStore::LoadFrom(sqlite3* db, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    Statement select(raw);
    Values loaded;
    std::set<std::string, std::less<>> skipped;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
                if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                    loaded.insert_or_assign(std::move(key), static_cast<int32_t>(value));
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT:
                loaded.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(raw, 1)));
                continue;
            case SQLITE_TEXT: {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                loaded.insert_or_assign(std::move(key),
                                        std::string(value, static_cast<size_t>(sqlite3_column_bytes(raw, 1))));
                continue;
            }
            default: break;
        }
        // A copy being checked (a backup, an import) reports what it holds on its own.
        if (!m_checking)
            Log::Warning("Preferences: ignored the key \"" + key + "\" in " + Quoted(m_path) +
                         ": its value is not a 32-bit int, a float or a string; it is kept as it is");
        skipped.insert(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    for (auto& [key, value] : loaded) Load(key, std::move(value));
    m_skipped.merge(skipped);
    return true;
}

void SqlitePreferenceStore::LoadReadOnly(const std::string& writeError, bool journals) {
    // A WAL database in a folder we cannot write opens read-only only when its
    // journal files exist; otherwise the file alone is read as it stands.
    bool loaded = false;
    for (const std::string& name : {m_path.string(), FileUri(m_path) + "?immutable=1"}) {
        if (!journals && name == m_path.string()) continue;
        sqlite3* db = nullptr;
        std::string ignored;
        bool access = false;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
            if (IsIntact(db, ignored, access))
                if (const auto table = HoldsOurTable(db, ignored, access)) loaded = !*table || LoadFrom(db, ignored);
        sqlite3_close_v2(db);
        if (loaded) break;
    }
    Log::Error("Preferences: cannot write " + Quoted(m_path) + " (" + writeError + "); " +
               (loaded ? "loaded it, but " : "") +
               (m_retryOpen ? "changes are kept in memory and written when it works again"
                            : "this run's changes are kept in memory only"));
}

bool SqlitePreferenceStore::SetAside(const std::string& reason) {
    const fs::path aside = FreeAsideName(m_path);
    std::error_code ec;
    fs::rename(m_path, aside, ec);
    if (ec) {
        Log::Error("Preferences: " + Quoted(m_path) + " is not a readable preferences database (" + reason +
                   ") and could not be moved aside to " + Quoted(aside) + " (" + ec.message() +
                   "); this run's changes are kept in memory only");
        return false;
    }
    // A journal left beside the broken file belongs with it, not with the new database.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path journal = m_path.string() + suffix;
        if (fs::exists(journal, ec)) fs::rename(journal, aside.string() + suffix, ec);
    }
    // The newest good backup takes its place; without one the run starts empty.
    const std::string restored = RestoreBackup();
    Log::Error("Preferences: " + Quoted(m_path) + " is not a readable preferences database (" + reason +
               "); moved it to " + Quoted(aside) +
               (restored.empty() ? " and started with empty preferences" : " and " + restored));
    return true;
}

void SqlitePreferenceStore::Close() {
    m_begin.reset();
    m_commit.reset();
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    m_copy.reset();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

void SqlitePreferenceStore::Persist(const std::string& key, const PreferenceValue&) {
    m_pending.insert(key);
    // The value memory could not hold is the player's as much as one that did
    // not read: it gets the same copy a text value gets (PreferenceStore::MarkUnreadable).
    auto skipped = m_skipped.find(key);
    if (skipped == m_skipped.end()) return;
    m_skipped.erase(skipped);
    const std::string base = key + ".unreadable-" + DeviceClock::UtcStamp();
    std::string aside = base;
    for (int n = 1; values().count(aside) || m_skipped.count(aside) || m_pending.count(aside); ++n)
        aside = base + "-" + std::to_string(n);
    // The copy holds the same kind, so it is skipped too, and copied in turn if ever written.
    m_skipped.insert(aside);
    m_asides.emplace(key, aside);
    Log::Warning("Preferences: \"" + key + "\" held a value that did not read; copied it to \"" + aside +
                 "\" before writing over it");
}

void SqlitePreferenceStore::PersistDeleteAll() {
    m_pending.clear();
    m_skipped.clear();
    m_asides.clear();
    m_clearPending = true;
}

void SqlitePreferenceStore::EndFrame() {
    if (m_pending.empty() && !m_clearPending) return;
    const auto now = DeviceClock::Current().UtcNow();
    // A clock set back counts as due, or the next commit would wait for it to catch up.
    const bool due = !m_lastCommit || now - *m_lastCommit >= kCommitEvery || now < *m_lastCommit;
    // While writes fail, a purchase waits for the next attempt a second on, as
    // everything else does, rather than try the disk again in its own frame.
    if (due || (m_commitAtFrameEnd && !m_failing)) Commit();
    // A clock set back counts as due too.
    if (m_db && m_lastBackup && (now - *m_lastBackup >= kBackupEvery || now < *m_lastBackup)) {
        if (std::string why; !Backup(why))
            Log::Warning("Preferences: could not back up " + Quoted(m_path) + " (" + why + ")");
    }
}

void SqlitePreferenceStore::Commit() {
    m_commitAtFrameEnd = false;
    if (m_pending.empty() && !m_clearPending) return;
    m_lastCommit = DeviceClock::Current().UtcNow();
    Flush();
}

void SqlitePreferenceStore::SaveAll() {
    if (!m_db) return;
    Commit();
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("Preferences: could not checkpoint " + Quoted(m_path) + " (" + sqlite3_errmsg(m_db) + ")");
}

void SqlitePreferenceStore::Flush() {
    Reopen();
    if (!m_db) return;
    if (WritePending()) {
        m_pending.clear();
        m_asides.clear();
        m_clearPending = false;
        if (m_failing) Log::Info("Preferences: writing " + Quoted(m_path) + " again");
        m_failing = false;
        return;
    }
    const std::string error = sqlite3_errmsg(m_db);
    const int code = sqlite3_extended_errcode(m_db) & 0xff;
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A full or read-only disk fails every set; say so once, not on every dig.
    if (!m_failing && (code == SQLITE_BUSY || code == SQLITE_LOCKED))
        Log::Error("Preferences: cannot write " + Quoted(m_path) +
                   " (another program holds it locked); play goes on from memory, and every change is written "
                   "once it lets go");
    else if (!m_failing)
        Log::Error("Preferences: cannot write " + Quoted(m_path) + " (" + error +
                   "); changes are kept in memory and written when it works again");
    m_failing = true;
}

bool SqlitePreferenceStore::WritePending() {
    auto run = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    if (!run(m_begin.get())) return false;
    if (m_clearPending && !run(m_deleteAll.get())) return false;
    for (const std::string& key : m_pending) {
        auto it = values().find(key);
        if (it == values().end()) {
            sqlite3_bind_text(m_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!run(m_delete.get())) return false;
            continue;
        }
        if (auto aside = m_asides.find(key); aside != m_asides.end()) {
            sqlite3_bind_text(m_copy.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_copy.get(), 2, aside->second.data(), static_cast<int>(aside->second.size()),
                              SQLITE_STATIC);
            if (!run(m_copy.get())) return false;
        }
        sqlite3_stmt* upsert = m_upsert.get();
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&it->second))
            sqlite3_bind_int(upsert, 2, *i);
        else if (const auto* f = std::get_if<float>(&it->second))
            sqlite3_bind_double(upsert, 2, *f);
        else {
            const auto& s = std::get<std::string>(it->second);
            sqlite3_bind_text(upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!run(upsert)) return false;
    }
    return run(m_commit.get());
}
