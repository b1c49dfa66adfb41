/*
 * Sends a log line two ways: to stderr, subject to the print level and the quiet switch, and to
 * the live captures, subject to neither. A LogCapture joins a shared list when constructed and
 * leaves it when destroyed, and Write walks that list.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
// Built at first use, so a capture made during another file's static initialisation still finds a
// list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_quiet = false;
constexpr EnumMember<LogLevel> kLogLevelNames[] = {
    {LogLevel::Info, "info"},
    {LogLevel::Warning, "warning"},
    {LogLevel::Error, "error"},
};
}  // namespace

EnumNames<LogLevel> EnumNamesOf(LogLevel) { return kLogLevelNames; }

void Log::Write(LogLevel level, std::string_view text) {
    // The precision bounds the read, since a string_view need not end in a zero byte.
    if (level >= g_printLevel && !g_quiet)
        std::fprintf(stderr, "[%s] %.*s\n", EnumName(level).c_str(), static_cast<int>(text.size()), text.data());
    for (LogCapture* capture : Captures()) capture->m_lines.push_back({level, std::string(text)});
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() { std::erase(Captures(), this); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : m_lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}
