// The page's localStorage under the browser's preference store, run by node
// with a localStorage of the page's shape that a test can fill up. Only the
// browser build has it; natively this file is empty.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/persist/StoragePreferenceStore.h"
#include "platform/services/Log.h"
#include "platform/web/LocalStorage.h"

namespace {
// getItem and setItem as a page has them; setItem throws as a full storage's does while `railmineFull`.
// clang-format off
EM_JS(void, InstallPageStorage, (), {
    var items = new Map();
    globalThis.railmineFull = false;
    globalThis.localStorage = {
        getItem: function(key) { return items.has(key) ? items.get(key) : null; },
        setItem: function(key, value) {
            if (globalThis.railmineFull) {
                var e = new Error("the quota has been exceeded");
                e.name = "QuotaExceededError";
                throw e;
            }
            items.set(key, String(value));
        }
    };
    Module.notices = [];
    Module.railmineNotice = function(text) { Module.notices.push(text); };
});
EM_JS(void, RemovePageStorage, (), {
    delete globalThis.localStorage;
    delete Module.railmineNotice;
});
EM_JS(int, Notices, (), { return Module.notices ? Module.notices.length : 0; });
EM_JS(void, SetFull, (bool full), { globalThis.railmineFull = full; });
EM_JS(bool, ItemHolds, (const char* text), {
    return globalThis.localStorage.getItem("railmine.prefs").indexOf(UTF8ToString(text)) >= 0;
});
// clang-format on

std::unique_ptr<StoragePreferenceStore> Open() {
    return std::make_unique<StoragePreferenceStore>(std::make_unique<LocalStorage>());
}

TEST(LocalStorage, TheStoreComesBackFromThePagesStorage) {
    InstallPageStorage();
    {
        auto store = Open();
        store->SetString("MONEY", "65 \xc3\xa9");
        store->SetInt("LEVEL", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("MONEY"), "65 \xc3\xa9");
    EXPECT_EQ(store->GetInt("LEVEL"), 2);
    RemovePageStorage();
}

TEST(LocalStorage, AFullStorageIsToldToThePageOnceAndWrittenWhenThereIsRoom) {
    InstallPageStorage();
    auto store = Open();
    SetFull(true);
    LogCapture log;
    for (const char* money : {"5", "6"}) {
        store->SetString("MONEY", money);
        store->Commit();
    }
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(Notices(), 1);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("QuotaExceededError: the quota has been exceeded"), std::string::npos);
    SetFull(false);
    store->Commit();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(ItemHolds(R"("MONEY":"6")"));
    RemovePageStorage();
}

TEST(LocalStorage, APageWithoutStoragePlaysFromMemory) {
    RemovePageStorage();
    LogCapture log;
    auto store = Open();
    store->SetInt("LEVEL", 3);
    store->Commit();
    EXPECT_EQ(store->GetInt("LEVEL"), 3);
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("the page has no localStorage"), std::string::npos);
}
}  // namespace
#endif
