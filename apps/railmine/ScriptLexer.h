#pragma once
// Splits one driver script line into words: blanks separate, "double quotes"
// keep blanks (with \" and \\ inside), and # starts a comment outside quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a line, or none with `error` set when a quote is left open.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error);
