/*
 * Reads driver script text a bounded line at a time and cuts a line into words by one scan from
 * left to right. Neither step keeps state between calls; the stream holds the position.
 */
#include "ScriptLexer.h"

std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so lines ending in CR LF split alike.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash keeps whatever byte follows it, so \n inside quotes gives a plain n.
                if (q == '\\' && i < line.size()) {
                    word += line[i++];
                    continue;
                }
                word += q;
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return std::nullopt;
            }
            words.push_back(std::move(word));
        } else {
            // Only a blank ends a bare word: a#b stays one word, quotes and all.
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

ScriptRead ReadScriptLine(std::istream& script, std::string& line, size_t maxLength) {
    line.clear();
    // The true keeps leading blanks from being skipped.
    std::istream::sentry ready(script, true);
    if (!ready) return ScriptRead::End;
    std::streambuf* in = script.rdbuf();
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        if (c == '\n') return ScriptRead::Line;
        // Tested after the line feed, so a line of exactly maxLength bytes still passes.
        if (line.size() == maxLength) return ScriptRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // Reading the buffer directly leaves the stream's state alone, so the end is marked by hand;
    // the next call then returns End.
    script.setstate(std::ios::eofbit);
    return line.empty() ? ScriptRead::End : ScriptRead::Line;
}
