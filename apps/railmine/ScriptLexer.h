#pragma once
// Splits one driver script line into words: blanks separate, "double quotes"
// keep blanks (with \" and \\ inside), and # starts a comment outside quotes.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a line, or none with `error` set when a quote is left open.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error);

enum class ScriptRead { Line, TooLong, End };
// The next line of `script` into `line`, without its line feed. TooLong when
// it runs past `maxLength` bytes (the rest of it is left unread); End when
// nothing is left.
ScriptRead ReadScriptLine(std::istream& script, std::string& line, size_t maxLength);
