#include "platform/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {
// Each call hands back a C string of its own (freed here): the item's text, or
// the reason the storage refused, with `status` 0 found, 1 absent, 2 refused.
// localStorage may be missing (node, an old browser) or throw on every touch
// (storage switched off, a private window that allows none, a full quota).
// clang-format off
EM_JS(char*, railmine_local_storage_read, (const char* name, int* status), {
    var copy = function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    };
    try {
        var storage = globalThis.localStorage;
        if (!storage) { HEAP32[status >> 2] = 2; return copy("the page has no localStorage"); }
        var text = storage.getItem(UTF8ToString(name));
        if (text === null) { HEAP32[status >> 2] = 1; return 0; }
        HEAP32[status >> 2] = 0;
        return copy(text);
    } catch (e) {
        HEAP32[status >> 2] = 2;
        return copy(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

EM_JS(char*, railmine_local_storage_write, (const char* name, const char* text), {
    var copy = function(message) {
        var size = lengthBytesUTF8(message) + 1;
        var out = _malloc(size);
        stringToUTF8(message, out, size);
        return out;
    };
    try {
        var storage = globalThis.localStorage;
        if (!storage) return copy("the page has no localStorage");
        storage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 0;
    } catch (e) {
        return copy(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

EM_JS(void, railmine_notice, (const char* text), {
    if (typeof Module !== "undefined" && typeof Module["railmineNotice"] === "function") {
        try { Module["railmineNotice"](UTF8ToString(text)); } catch (e) { console.error(e); }
    }
});
// clang-format on

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}
}  // namespace

ItemStorage::Status LocalStorage::Read(const std::string& name, std::string& text, std::string& error) {
    int status = 2;
    std::string result = Take(railmine_local_storage_read(name.c_str(), &status));
    if (status == 1) return Status::Absent;
    if (status == 2) {
        error = std::move(result);
        return Status::Unavailable;
    }
    text = std::move(result);
    return Status::Found;
}

bool LocalStorage::Write(const std::string& name, const std::string& text, std::string& error) {
    char* refused = railmine_local_storage_write(name.c_str(), text.c_str());
    if (!refused) return true;
    error = Take(refused);
    return false;
}

void LocalStorage::Notify(const std::string& text) { railmine_notice(text.c_str()); }
