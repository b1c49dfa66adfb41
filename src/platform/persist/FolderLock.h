#pragma once
// One game at a time on a saved game's folder. Two games that each hold the
// whole store in memory and write it back would each commit their own money
// over the other's: both purchases on disk, one price paid. The holder keeps
// an advisory lock (flock) on FOLDER/prefs.lock open for as long as it lives,
// so the operating system drops it with the process, however that ends: a
// killed game leaves nothing stale behind, and nothing has to be cleaned up.
// The file also names the holder's process, for the refusal's message.
//
// Native only: the browser keeps its save in the page's storage, guarded by
// the page itself (web/page.js).

#include <filesystem>
#include <string>

class FolderLock {
public:
    static constexpr const char* kFileName = "prefs.lock";

    enum class State {
        Held,       // this process holds the folder
        InUse,      // another process holds it; reason() names it
        Unguarded,  // no lock can be taken here (a read-only folder, a link); reason() says why
    };

    // Takes the lock on `folder`, creating the folder (0700) and the file (0600) when missing.
    // Never waits: a folder in use is reported at once.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }
    const std::string& reason() const { return m_reason; }
    const std::filesystem::path& path() const { return m_path; }

    // Creates each missing folder of `folder` with mode 0700, as the player's
    // data is nobody else's business; false with the reason in `error`.
    static bool MakeFolder(const std::filesystem::path& folder, std::string& error);

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    State m_state = State::Unguarded;
    std::string m_reason;
};
