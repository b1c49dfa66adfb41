#pragma once
// Calls into the platform's native plug-ins by class and static method name
// (the store-review dialog of a phone build). A desktop build has no plug-ins:
// a call is logged and answers false.

#include <string_view>

class NativeBridge {
public:
    // True when the plug-in took the call.
    static bool CallStatic(std::string_view className, std::string_view method);
};
