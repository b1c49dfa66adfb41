/*
 * Answers a plug-in call with false after an Info line, which a print level of Warning keeps off
 * stderr.
 */
#include "platform/services/NativeBridge.h"

#include <string>

#include "platform/services/Log.h"

bool NativeBridge::CallStatic(std::string_view className, std::string_view method) {
    Log::Info("NativeBridge: no native " + std::string(className) + "." + std::string(method) + " on this platform");
    return false;
}
