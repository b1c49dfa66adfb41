#pragma once
// The engine's log: three levels, printed on stderr, with a capture sink that
// tests and the headless driver use to read back exactly what was logged.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/EnumNames.h"

enum class LogLevel { Info, Warning, Error };

EnumNames<LogLevel> EnumNamesOf(LogLevel);

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not printed on stderr (captures still see
    // them). The headless game prints warnings and errors only.
    static void SetPrintLevel(LogLevel level);
    // Prints nothing at all (captures still see every line): for the fuzz
    // targets, whose every input is bad on purpose.
    static void SetQuiet(bool quiet);
};

// Collects every line logged while it is alive. Captures nest: each live
// capture sees every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> m_lines;
};
