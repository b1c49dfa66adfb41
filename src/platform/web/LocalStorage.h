#pragma once
// The page's localStorage as the preference store's item storage
// (StoragePreferenceStore), and the page's notice hook: a problem with the
// storage is also told to Module.railmineNotice(text) when the page defines
// it, since a player never sees the log. Browser build only.

#include <string>

#include "platform/persist/StoragePreferenceStore.h"

class LocalStorage final : public ItemStorage {
public:
    Status Read(const std::string& name, std::string& text, std::string& error) override;
    bool Write(const std::string& name, const std::string& text, std::string& error) override;
    void Notify(const std::string& text) override;
};
