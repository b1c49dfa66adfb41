#pragma once
// Files of the game's own folders (the assets, the data folder), opened so that
// what sits at a name cannot turn a read or an append against the game: only a
// regular file is opened, never a FIFO or a device that would stall the game or
// a kernel file that reports no size, and a link only when it leads to a place
// inside one of the folders. Reads are bounded by the bytes read, not by the
// size a file reports.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace FolderFile {
// Whether `file`, every link on the way followed, is (or, missing, would be
// made) inside one of `folders`; false, with the reason in `error`, for a link
// that leads out of them or to nothing.
bool Inside(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& file, std::string& error);

// Opens `file` with open(2) `flags` (O_CREAT makes a missing one, mode 0600)
// when it is a regular file whose real place is inside one of `folders`; -1,
// with the reason in `error`, otherwise. The descriptor is the caller's to close.
int Open(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& file, int flags,
         std::string& error);

// The bytes of `fd` from where it stands to its end; none, with `error` set,
// when there are more than `most` or a read fails.
std::optional<std::string> ReadAtMost(int fd, size_t most, std::string& error);
}  // namespace FolderFile
