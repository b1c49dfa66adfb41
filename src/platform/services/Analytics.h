#pragma once
// The engine's analytics: a local event log and nothing more. Every event (a
// design event of the game, or a custom event of the social kind) becomes one
// JSON line, {"time":UNIX_SECONDS,"kind":"design","id":"...","values":{}}, in
// DIRECTORY/events.jsonl. The file is bounded: a line that would take it past
// 1 MB first moves it to events.jsonl.1 (replacing the older one), so at most
// two files and about 2 MB are kept. Without a directory the lines are kept
// in memory under the same bound. Nothing is sent anywhere.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/EnumNames.h"

enum class AnalyticsKind { Design, Custom };
EnumNames<AnalyticsKind> EnumNamesOf(AnalyticsKind);

struct AnalyticsEvent {
    double time;  // seconds since 1970-01-01 UTC by the device clock
    AnalyticsKind kind;
    std::string id;
    nlohmann::ordered_json values;  // an object; empty when the event carries none

    nlohmann::ordered_json ToJson() const;
};

class Analytics {
public:
    static constexpr uintmax_t kMaxLogBytes = 1 << 20;
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kOldFileName = "events.jsonl.1";

    static void DesignEvent(std::string_view id, nlohmann::ordered_json values = nlohmann::ordered_json::object());
    static void CustomEvent(std::string_view id, nlohmann::ordered_json values = nlohmann::ordered_json::object());

    // Writes from now on into `directory`, which must exist. A file that
    // cannot be written logs one error and the log goes on in memory.
    static void OpenLog(const std::filesystem::path& directory);
    // Back to the in-memory log, emptied (tests).
    static void CloseLog();
    // The in-memory log, oldest line first.
    static const std::deque<std::string>& MemoryLines();

private:
    friend class AnalyticsCapture;
    static void Report(AnalyticsEvent event);
};

// Collects every event reported while it is alive (the driver's dump, tests).
class AnalyticsCapture {
public:
    AnalyticsCapture();
    ~AnalyticsCapture();
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    std::vector<std::string> Ids() const;
    void Clear() { m_events.clear(); }

private:
    friend class Analytics;
    std::vector<AnalyticsEvent> m_events;
};
