#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/services/DeviceClock.h"
#include "platform/services/FolderFile.h"
#include "platform/services/Log.h"

namespace {
struct EventLog {
    std::filesystem::path file;  // empty: in memory
    uintmax_t fileBytes = 0;
    std::deque<std::string> memory;
    uintmax_t memoryBytes = 0;
    std::vector<AnalyticsCapture*> captures;
    // The file ends in a line cut off (a killed process): the next line starts
    // on a line of its own rather than finish that one.
    bool endsMidLine = false;
};

EventLog& TheLog() {
    static EventLog log;
    return log;
}

void KeepInMemory(EventLog& log, std::string line) {
    log.memoryBytes += line.size();
    log.memory.push_back(std::move(line));
    while (log.memoryBytes > Analytics::kMaxLogBytes && !log.memory.empty()) {
        log.memoryBytes -= log.memory.front().size();
        log.memory.pop_front();
    }
}

void FallBackToMemory(EventLog& log, const std::string& why) {
    Log::Error("Analytics: cannot write " + log.file.string() + " (" + why + "); events are kept in memory");
    log.file.clear();
}

// Appends one line, first moving a file that it would take past the bound aside.
bool WriteLine(EventLog& log, const std::string& line) {
    if (log.fileBytes > 0 && log.fileBytes + line.size() > Analytics::kMaxLogBytes) {
        std::error_code ec;
        const std::filesystem::path old = std::filesystem::path(log.file).replace_filename(Analytics::kOldFileName);
        std::filesystem::rename(log.file, old, ec);
        if (ec) {
            // The move is what failed, and the old file's name may be its cause.
            FallBackToMemory(log, "moving it to " + old.string() + ": " + ec.message());
            return false;
        }
        log.fileBytes = 0;
        log.endsMidLine = false;
    }
    // Checked at every line: what is put at the name meanwhile (a FIFO, a
    // link out of the data folder) must not stall the game or take its lines.
    std::string error;
    const int fd = FolderFile::Open({log.file.parent_path()}, log.file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) {
        FallBackToMemory(log, error);
        return false;
    }
    const std::string text = log.endsMidLine ? "\n" + line : line;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const int writeError = errno;
    ::close(fd);
    if (written < text.size()) {
        FallBackToMemory(log, std::string("write failed: ") + std::strerror(writeError));
        return false;
    }
    log.fileBytes += text.size();
    log.endsMidLine = false;
    return true;
}

constexpr EnumMember<AnalyticsKind> kAnalyticsKindNames[] = {
    {AnalyticsKind::Design, "design"},
    {AnalyticsKind::Custom, "custom"},
};
}  // namespace

EnumNames<AnalyticsKind> EnumNamesOf(AnalyticsKind) { return kAnalyticsKindNames; }

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    return {{"time", time}, {"kind", EnumName(kind)}, {"id", id}, {"values", values}};
}

void Analytics::DesignEvent(std::string_view id, nlohmann::ordered_json values) {
    Report({0, AnalyticsKind::Design, std::string(id), std::move(values)});
}

void Analytics::CustomEvent(std::string_view id, nlohmann::ordered_json values) {
    Report({0, AnalyticsKind::Custom, std::string(id), std::move(values)});
}

void Analytics::Report(AnalyticsEvent event) {
    const auto sinceEpoch = DeviceClock::Current().UtcNow().time_since_epoch();
    // Milliseconds are as fine as the device clock is worth, and keep lines short.
    event.time = static_cast<double>(std::chrono::round<std::chrono::milliseconds>(sinceEpoch).count()) / 1000.0;
    EventLog& log = TheLog();
    // An id or value that is not UTF-8 would make dump throw and end the game;
    // each bad byte is written as U+FFFD instead, as the driver's JSON does.
    std::string line = event.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (log.file.empty() || !WriteLine(log, line)) KeepInMemory(log, std::move(line));
    for (AnalyticsCapture* capture : log.captures) capture->m_events.push_back(event);
}

void Analytics::OpenLog(const std::filesystem::path& directory) {
    EventLog& log = TheLog();
    log.file = directory / kFileName;
    log.fileBytes = 0;
    log.endsMidLine = false;
    // No file yet: the first line makes it.
    struct stat link {};
    if (::lstat(log.file.c_str(), &link) != 0 && errno == ENOENT) return;
    std::string error;
    const int fd = FolderFile::Open({directory}, log.file, O_RDONLY, error);
    if (fd < 0) {
        FallBackToMemory(log, error);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) log.fileBytes = static_cast<uintmax_t>(st.st_size);
    char last = '\n';
    if (log.fileBytes > 0 && ::pread(fd, &last, 1, static_cast<off_t>(log.fileBytes - 1)) == 1)
        log.endsMidLine = last != '\n';
    ::close(fd);
}

void Analytics::CloseLog() {
    EventLog& log = TheLog();
    log.file.clear();
    log.fileBytes = 0;
    log.memory.clear();
    log.memoryBytes = 0;
}

const std::deque<std::string>& Analytics::MemoryLines() { return TheLog().memory; }

AnalyticsCapture::AnalyticsCapture() { TheLog().captures.push_back(this); }

AnalyticsCapture::~AnalyticsCapture() { std::erase(TheLog().captures, this); }

std::vector<std::string> AnalyticsCapture::Ids() const {
    std::vector<std::string> ids;
    for (const AnalyticsEvent& event : m_events) ids.push_back(event.id);
    return ids;
}
