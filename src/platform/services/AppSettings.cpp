/*
 * Keeps one process-wide settings object, default values until Install replaces it whole.
 */
#include "platform/services/AppSettings.h"

namespace {
AppSettings& Installed() {
    static AppSettings settings;
    return settings;
}
}  // namespace

const AppSettings& AppSettings::Current() { return Installed(); }

void AppSettings::Install(AppSettings settings) { Installed() = std::move(settings); }
