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
// Writes the save in `folder`, checked whole, to `file`, one file that
// Import reads (docs/save.md); false with the reason in `error`.
bool Export(const std::filesystem::path& folder, const std::filesystem::path& file, std::string& error);
// The values of the save exported to `file`, once it is found whole, of
// this game, of no newer version and holding only values the game plays as
// they stand; none, with the reason in `error`, otherwise. Nothing is written.
std::unique_ptr<PreferenceStore> ReadExport(const std::filesystem::path& file, std::string& error);
// Replaces the save in `folder` with `values` (from ReadExport), the save it
// replaces kept as the newest backup first. False, with the reason in
// `message` and the save as it was, when it cannot; true with what was done
// in `message`. The caller holds the folder (Claim).
bool Import(const std::filesystem::path& folder, const PreferenceStore& values, std::string& message);
}  // namespace SavedGame
