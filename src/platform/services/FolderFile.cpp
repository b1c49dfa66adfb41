#include "platform/services/FolderFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {
bool Inside(const fs::path& place, const fs::path& folder) {
    const fs::path relative = place.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}
}  // namespace

namespace {
// Where the name really leads, every link on the way followed; a missing file
// that may be made lands in its real folder. Empty, with `error` set, when it
// cannot be told.
fs::path PlaceOf(const fs::path& file, bool mayMake, std::string& error) {
    std::error_code ec;
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0) {
        fs::path place = fs::canonical(file, ec);
        if (ec) error = "it is a link that leads nowhere";
        return ec ? fs::path() : place;
    }
    if (errno != ENOENT || !mayMake) {
        error = std::strerror(errno);
        return {};
    }
    fs::path place = fs::canonical(file.parent_path(), ec) / file.filename();
    if (ec) error = ec.message();
    return ec ? fs::path() : place;
}

bool PlaceInside(const std::vector<fs::path>& folders, const fs::path& place, std::string& error) {
    std::error_code ec;
    for (const fs::path& folder : folders) {
        const fs::path real = fs::canonical(folder, ec);
        if (!ec && Inside(place, real)) return true;
    }
    error = "it leads out of its folder, to " + place.string();
    return false;
}
}  // namespace

bool FolderFile::Inside(const std::vector<fs::path>& folders, const fs::path& file, std::string& error) {
    const fs::path place = PlaceOf(file, true, error);
    return !place.empty() && PlaceInside(folders, place, error);
}

int FolderFile::Open(const std::vector<fs::path>& folders, const fs::path& file, int flags, std::string& error) {
    const fs::path place = PlaceOf(file, (flags & O_CREAT) != 0, error);
    if (place.empty() || !PlaceInside(folders, place, error)) return -1;
    // Not blocking, so that a FIFO is opened (or refused) at once and then
    // seen for what it is; nothing followed past the name checked above.
    const int fd = ::open(place.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> FolderFile::ReadAtMost(int fd, size_t most, std::string& error) {
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) return bytes;
        if (bytes.size() + static_cast<size_t>(n) > most) {
            error = "more than " + std::to_string(most) + " bytes";
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}
