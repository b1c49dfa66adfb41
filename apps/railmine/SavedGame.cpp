#include "SavedGame.h"

#ifndef __EMSCRIPTEN__
#include "platform/persist/FolderLock.h"
#include "platform/persist/SqlitePreferenceStore.h"

const char* SavedGame::FileName() { return SqlitePreferenceStore::kFileName; }

std::optional<std::filesystem::path> SavedGame::DefaultFolder(std::string& error) {
    auto folder = SqlitePreferenceStore::DefaultDirectory();
    if (!folder) error = "neither XDG_DATA_HOME nor HOME is set and no --data-dir was given";
    return folder;
}

bool SavedGame::Claim(const std::filesystem::path& folder, std::string& error) {
    // Held until the process ends; the operating system lets go of it then.
    static std::unique_ptr<FolderLock> held;
    if (held && held->path() == folder / FolderLock::kFileName) return true;
    auto lock = std::make_unique<FolderLock>(folder);
    if (lock->state() != FolderLock::State::Held) {
        error = lock->reason();
        return lock->state() != FolderLock::State::InUse;
    }
    held = std::move(lock);
    return true;
}

std::unique_ptr<PreferenceStore> SavedGame::Open(const std::filesystem::path& folder, std::string&) {
    return std::make_unique<SqlitePreferenceStore>(folder);
}

std::unique_ptr<PreferenceStore> SavedGame::ReadCopy(const std::filesystem::path& folder, std::string& error) {
    return SqlitePreferenceStore::ReadCopy(folder, error);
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
#endif
