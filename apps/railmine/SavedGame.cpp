/*
 * Gives the rest of the program one set of functions for a save kept in a folder, with two bodies
 * chosen at compile time. The native half forwards to SqlitePreferenceStore, holds the folder with
 * a FolderLock and passes imports through SaveCheck; the Emscripten half answers with a fixed
 * reason and opens nothing. An import runs in steps: Claim the folder, read the file with
 * ReadExport, then hand its values to Import, which replaces the save only once a backup is
 * certain.
 */
#include "SavedGame.h"

#ifndef __EMSCRIPTEN__
#include "platform/persist/FolderLock.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "SaveCheck.h"

const char* SavedGame::FileName() { return SqlitePreferenceStore::kFileName; }

std::optional<std::filesystem::path> SavedGame::DefaultFolder(std::string& error) {
    auto folder = SqlitePreferenceStore::DefaultDirectory();
    if (!folder) error = "neither XDG_DATA_HOME nor HOME is set and no --data-dir was given";
    return folder;
}

bool SavedGame::Claim(const std::filesystem::path& folder, std::string& error) {
    // Held until the process ends; the operating system lets go of it then.
    static std::unique_ptr<FolderLock> held;
    // Claiming the same folder again succeeds at once, without a second lock being tried against
    // the one this process already holds.
    if (held && held->path() == folder / FolderLock::kFileName) return true;
    auto lock = std::make_unique<FolderLock>(folder);
    if (lock->state() != FolderLock::State::Held) {
        error = lock->reason();
        // Only a lock in use by another game turns the claim down. In the other states the caller
        // goes on with error filled in, so error alone must not be read as failure.
        return lock->state() != FolderLock::State::InUse;
    }
    // Assigning destroys a lock held on an earlier folder, so one process holds at most one
    // folder, the last it claimed. A failed claim returns before this and leaves the earlier lock
    // in place.
    held = std::move(lock);
    return true;
}

std::unique_ptr<PreferenceStore> SavedGame::Open(const std::filesystem::path& folder, std::string&) {
    return std::make_unique<SqlitePreferenceStore>(folder);
}

std::unique_ptr<PreferenceStore> SavedGame::ReadCopy(const std::filesystem::path& folder, std::string& error) {
    return SqlitePreferenceStore::ReadCopy(folder, error);
}

bool SavedGame::Export(const std::filesystem::path& folder, const std::filesystem::path& file, std::string& error) {
    return SqlitePreferenceStore::Export(folder, file, error);
}

std::unique_ptr<PreferenceStore> SavedGame::ReadExport(const std::filesystem::path& file, std::string& error) {
    auto imported = SqlitePreferenceStore::ReadExport(file, error);
    if (!imported) return nullptr;
    // The assignment also clears error when Refusal finds nothing, so an accepted file leaves it
    // empty. The file name is put in quotes for the message.
    if (error = SaveCheck::Refusal(*imported, "\"" + file.string() + "\""); !error.empty()) return nullptr;
    return imported;
}

bool SavedGame::Import(const std::filesystem::path& folder, const PreferenceStore& values, std::string& message) {
    // Opened as the game opens it: a save that holds anything is backed up as it opens.
    SqlitePreferenceStore store(folder);
    // Checked before anything is deleted, so that a store that cannot be written is left as it
    // was.
    if (!store.written()) {
        message = "cannot write the save " + store.path().string();
        return false;
    }
    // An empty save has nothing to lose and needs no backup; one with values must have been backed
    // up before the code below wipes it.
    if (!store.Keys().empty() && !store.backedUp()) {
        message = "could not back up the save " + store.path().string() + " before replacing it";
        return false;
    }
    // Must be read before DeleteAll, after which the store would look empty and the message would
    // never mention the replaced save.
    const bool replaced = !store.Keys().empty();
    // Clearing first keeps old keys that the import lacks from surviving among the new values.
    // SaveAll then writes the result, and written is asked again because this is the write that
    // matters.
    store.DeleteAll();
    store.SetAll(values);
    store.SaveAll();
    if (!store.written()) {
        message = "cannot write the save " + store.path().string();
        return false;
    }
    message = "imported it into " + store.path().string() +
              (replaced ? "; the save it replaced is " + SqlitePreferenceStore::BackupPath(folder, 1).string()
                        : "");
    return true;
}
#else
const char* SavedGame::FileName() { return "prefs.db"; }

namespace {
constexpr const char* kNoFolder = "this build keeps no saved game in a folder (the browser's is in the page's storage)";
}

std::optional<std::filesystem::path> SavedGame::DefaultFolder(std::string& error) {
    error = kNoFolder;
    return std::nullopt;
}

bool SavedGame::Claim(const std::filesystem::path&, std::string& error) {
    error = kNoFolder;
    // True with a reason, as for a native folder that cannot hold the lock: no other game can be
    // in the way, and the calls that would open the folder report the refusal themselves.
    return true;
}

std::unique_ptr<PreferenceStore> SavedGame::Open(const std::filesystem::path&, std::string& error) {
    error = kNoFolder;
    return nullptr;
}

std::unique_ptr<PreferenceStore> SavedGame::ReadCopy(const std::filesystem::path&, std::string& error) {
    error = kNoFolder;
    return nullptr;
}

bool SavedGame::Export(const std::filesystem::path&, const std::filesystem::path&, std::string& error) {
    error = kNoFolder;
    return false;
}

std::unique_ptr<PreferenceStore> SavedGame::ReadExport(const std::filesystem::path&, std::string& error) {
    error = kNoFolder;
    return nullptr;
}

bool SavedGame::Import(const std::filesystem::path&, const PreferenceStore&, std::string& message) {
    message = kNoFolder;
    return false;
}
#endif
