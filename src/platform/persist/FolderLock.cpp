#include "platform/persist/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

bool FolderLock::MakeFolder(const fs::path& folder, std::string& error) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
    }
    return true;
}

namespace {
// The process the lock file names, as its holder wrote it; 0 when it names none.
long HolderOf(int fd) {
    char text[32] = {};
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    if (read > 0) std::from_chars(text, text + read, pid);
    return pid > 0 ? pid : 0;
}
}  // namespace

FolderLock::FolderLock(const fs::path& folder) : m_path(folder / kFileName) {
    if (std::string error; !MakeFolder(folder, error)) {
        m_reason = "cannot create the folder (" + error + ")";
        return;
    }
    // Never through a link: the lock would then guard some other file, and the
    // game's write of its process number would land there. Never waiting
    // either: a pipe put in its place would hold the game up in the open.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // A read-only folder or file still takes a lock on a descriptor open for reading.
    if (m_fd < 0 && (errno == EACCES || errno == EROFS))
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_reason = errno == ELOOP ? std::string(kFileName) + " is a link, which is never followed"
                                  : "cannot open " + std::string(kFileName) + " (" + std::strerror(errno) + ")";
        return;
    }
    struct stat status = {};
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_reason = std::string(kFileName) + " is not a regular file";
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    int locked;
    while ((locked = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        if (errno == EWOULDBLOCK) {
            m_state = State::InUse;
            const long holder = HolderOf(m_fd);
            m_reason = holder ? "another game (process " + std::to_string(holder) + ") has it open"
                              : "another game has it open";
        } else {
            m_reason = std::string("cannot lock ") + kFileName + " (" + std::strerror(errno) + ")";
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_state = State::Held;
    // Only a note for the next game's message: the lock, not this text, is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A full disk leaves it empty: the lock holds all the same, the message names no process.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}
