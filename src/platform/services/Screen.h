#pragma once
// Screen size and display requests. The front-end (window or headless driver)
// sets the size; the game reads it and asks for keep-screen-on and vsync.
// Until the front-end sets a size, the screen is the application's design size.

#include "platform/services/AppSettings.h"

class Screen {
public:
    static constexpr int NeverSleep = -1;

    static int width() { return s_width > 0 ? s_width : AppSettings::Current().designSize.x; }
    static int height() { return s_height > 0 ? s_height : AppSettings::Current().designSize.y; }
    static void SetSize(int width, int height) {
        s_width = width;
        s_height = height;
    }

    static int sleepTimeout() { return s_sleepTimeout; }
    static void set_sleepTimeout(int timeout) { s_sleepTimeout = timeout; }

    // Frames per display refresh the front-end should wait for (0 = off).
    static int vSyncCount() { return s_vSyncCount; }
    static void set_vSyncCount(int count) { s_vSyncCount = count; }

private:
    static inline int s_width = 0;  // 0: not set
    static inline int s_height = 0;
    static inline int s_sleepTimeout = 0;
    static inline int s_vSyncCount = 0;
};
