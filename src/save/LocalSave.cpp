#include "save/LocalSave.h"

#include <cmath>

#include "platform/compat/Charconv.h"

namespace {
// Asked for on each call, so a change of the current store takes effect at once.
PreferenceStore& Store() { return PreferenceStore::Current(); }

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = compat::FromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The digits a reader may accept: a leading "+" is allowed as well as "-".
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5". "+-5" and a lone "+" keep their plus, which from_chars then refuses.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    return text;
}

// The text under `key`; null when the key is absent or holds an int or a
// float, which read as the caller's default like any key of another kind.
const std::string* StoredText(std::string_view key) { return std::get_if<std::string>(Store().Get(key)); }

std::string Shown(std::string_view text) {
    // The limit counts bytes: a text of 81 shows its first 80, followed by its size.
    constexpr size_t kLongest = 80;
    if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kLongest)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}
}  // namespace

namespace {
// DoubleToText's characters, written into `text`: no allocation, however long.
std::string_view DoubleDigits(double value, char (&text)[32]) {
    // Plain digits for the amounts a player sees ("2500000000", not
    // "2.5e+09"); an exponent only where plain digits would run long.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    const auto [end, ec] = plain ? compat::ToChars(text, text + sizeof text, value, std::chars_format::fixed)
                                 : compat::ToChars(text, text + sizeof text, value);
    return std::string_view(text, static_cast<size_t>(end - text));
}
}  // namespace

std::string DoubleToText(double value) {
    char text[32];
    return std::string(DoubleDigits(value, text));
}

std::optional<double> TextToDouble(std::string_view text) {
    const std::string_view digits = WithoutPlus(Trimmed(text));
    // from_chars would read "inf" and "nan"; money is never either.
    const auto value = ParseWhole<double>(digits);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void LocalSave::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

// Only a stored 1 is true; a stored 2 reads false even when the default is true.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    // A key of another kind reads as the default, as the store reads it.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}
void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// There are two fallbacks: a key that is absent or holds no text gives `defaultValue` without a
// log, while a text that is no finite number is logged and gives 0, whatever the default. The key
// is marked unreadable in both cases.
double LocalSave::GetDouble(std::string_view key, double defaultValue) {
    const std::string* text = StoredText(key);
    if (!text) {
        Store().MarkUnreadable(key);
        return defaultValue;
    }
    if (auto value = TextToDouble(*text)) return *value;
    Store().MarkUnreadable(key);
    Log::Error("LocalSave: \"" + std::string(key) + "\" holds " + Shown(*text) +
               ", which is not a finite number; read as 0 and left as it is");
    return 0;
}

void LocalSave::SetDouble(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        Log::Error("LocalSave: refused to write " + DoubleToText(value) + " under \"" + std::string(key) +
                   "\"; it keeps " + Shown(Store().GetString(key, "")));
        return;
    }
    // The money, on every dig: written over the text it had, in the room that text has.
    char text[32];
    Store().SetString(key, DoubleDigits(value, text));
}

int64_t LocalSave::GetInt64(std::string_view key, int64_t defaultValue) {
    const std::string* text = StoredText(key);
    if (!text) {
        Store().MarkUnreadable(key);
        return defaultValue;
    }
    // Fractions and exponents fail here: of the texts SetDouble writes, "2500000000" can be read
    // as an integer, "2.5" and "1e+15" cannot.
    if (auto value = ParseWhole<int64_t>(WithoutPlus(Trimmed(*text)))) return *value;
    Store().MarkUnreadable(key);
    Log::Error("LocalSave: \"" + std::string(key) + "\" holds " + Shown(*text) +
               ", which is not a 64-bit integer; read as " + std::to_string(defaultValue) + " and left as it is");
    return defaultValue;
}

void LocalSave::SetInt64(std::string_view key, int64_t value) {
    char text[24];
    const auto [end, ec] = compat::ToChars(text, text + sizeof text, value);
    Store().SetString(key, std::string_view(text, static_cast<size_t>(end - text)));
}

bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }
void LocalSave::CommitAtFrameEnd() { Store().CommitAtFrameEnd(); }
void LocalSave::SaveAll() { Store().SaveAll(); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }

bool LocalSave::MarkUnreadable(std::string_view key) { return Store().MarkUnreadable(key); }

// For callers that parse a stored text themselves and caught `why` while doing so. `what`
// completes "which is not ...", so it needs its article. Nothing is returned: the caller supplies
// the empty value that the log speaks of.
void LocalSave::Unreadable(std::string_view key, std::string_view text, const char* what, const std::exception& why) {
    Store().MarkUnreadable(key);
    Log::Error("LocalSave: \"" + std::string(key) + "\" holds " + Shown(text) + ", which is not " + what + " (" +
               JsonErrorText(why) + "); read as empty and left as it is");
}
