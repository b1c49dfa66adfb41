// The event log over whatever a data folder's events.jsonl already holds
// (the first line of the input, up to a NUL byte) and events of any id (the
// lines after it): every event written is a whole JSON line of its own.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

namespace {
// A data folder of the run's own, removed when the run ends.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "railmine-fuzz-eventlog-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        path = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& Folder() {
    static const TempFolder folder;
    return folder.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string before = input.substr(0, split);
    std::vector<std::string> ids;
    if (split != std::string::npos)
        for (size_t at = split + 1; at <= input.size() && ids.size() < 16;) {
            const size_t end = std::min(input.find('\n', at), input.size());
            ids.push_back(input.substr(at, end - at));
            at = end + 1;
        }

    const std::filesystem::path file = Folder() / Analytics::kFileName;
    std::filesystem::remove(Folder() / Analytics::kOldFileName);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    Analytics::CloseLog();
    Analytics::OpenLog(Folder());
    for (const std::string& id : ids) Analytics::DesignEvent(id);
    Analytics::CloseLog();

    // What was there is kept as it was, and each event follows on a line of its own.
    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (after.compare(0, before.size(), before) != 0) std::abort();
    std::string written = after.substr(before.size());
    if (!before.empty() && before.back() != '\n' && !ids.empty()) {
        if (written.empty() || written.front() != '\n') std::abort();
        written.erase(0, 1);
    }
    size_t lines = 0;
    for (size_t at = 0; at < written.size(); ++lines) {
        const size_t end = written.find('\n', at);
        if (end == std::string::npos) std::abort();
        const auto json = nlohmann::json::parse(written.substr(at, end - at), nullptr, false);
        if (!json.is_object() || !json.contains("id")) std::abort();
        at = end + 1;
    }
    if (lines != ids.size()) std::abort();
    return 0;
}
