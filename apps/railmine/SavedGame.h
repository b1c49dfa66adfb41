#pragma once
// The player's saved game in a folder: the one --data-dir names or the
// default one, and the copy that --simulate --from starts from. The native
// program keeps it in SQLite (SqlitePreferenceStore). The browser build
// keeps its save in the page's storage (platform/web/) and has no SQLite, so
// its node program, which has no page either, opens no saved game: a run
// keeps its values in memory, and a folder given is refused with a reason.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/persist/PreferenceStore.h"

namespace SavedGame {
// The file of the save in its folder.
const char* FileName();
// The player's folder; none, with the reason in `error`, when this build or
// the environment has none.
std::optional<std::filesystem::path> DefaultFolder(std::string& error);
// Keeps every other game off the save in `folder` for the rest of this
// process (FolderLock): false, with who holds it in `error`, when another game
// has it open. A folder that cannot hold the lock (read-only, say) is no
// refusal: true, with the reason in `error`, and the store reports its own
// trouble with writing there.
bool Claim(const std::filesystem::path& folder, std::string& error);
// The save in `folder`, created when missing; none, with the reason in
// `error`, when this build keeps no save in a folder.
std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder, std::string& error);
// The values of the save in `folder`, read without changing anything there;
// none, with the reason in `error`, when there is none or it does not read.
std::unique_ptr<PreferenceStore> ReadCopy(const std::filesystem::path& folder, std::string& error);
}  // namespace SavedGame
