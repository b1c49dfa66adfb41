/*
 * Guards the parsing of JSON text and turns values and errors into short readable strings.
 * ParseJson measures the nesting with a plain scan before the parser runs, so text that is too
 * deep never becomes a value. Line does the printing for both JsonLine overloads and for the
 * scalars of JsonPreview.
 */
#include "platform/resources/JsonText.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {
// The deepest nesting of arrays and objects in `text`, stopping as soon as it
// passes `limit`; brackets inside strings do not count.
int NestingDepth(std::string_view text, int limit) {
    // For [{"a": "[["}] the result is 2. A stray closing bracket can take depth below zero, but
    // such text is not JSON and the parser refuses it.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

template <class Json>
std::string Line(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

nlohmann::json ParseJson(std::string_view text, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth)
        throw std::runtime_error(fmt::format("arrays and objects nest deeper than {} levels", maxDepth));
    return nlohmann::json::parse(text);
}

std::string JsonPreview(const nlohmann::json& value) {
    // Arrays and objects are answered by size before Line is reached, as printing them would
    // recurse.
    if (value.is_array()) return fmt::format("an array of {}", value.size());
    if (value.is_object()) return fmt::format("an object of {} keys", value.size());
    constexpr size_t kLongest = 40;
    std::string text = Line(value);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

std::string JsonErrorText(const std::exception& e) {
    std::string_view what = e.what();
    // Without the prefix or its closing bracket the message is kept whole apart from the length
    // limit.
    if (what.starts_with("[json.exception."))
        if (const size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    constexpr size_t kLongest = 160;
    if (what.size() > kLongest) return std::string(what.substr(0, kLongest)) + "...";
    return std::string(what);
}

std::string JsonLine(const nlohmann::json& value) { return Line(value); }
std::string JsonLine(const nlohmann::ordered_json& value) { return Line(value); }
