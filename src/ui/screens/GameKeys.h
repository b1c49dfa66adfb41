#pragma once
// The game's own keys, over the keyboard focus that Tab, the arrows, Enter
// and Space work (platform/ui/KeyboardFocus.h): 1 to 4 the bottom buttons, S
// the speed-up, W the maps, D the dragon (and back), G the dragon's gold
// while it can be caught (a tap on the flying dragon), M the sound switch, O
// the settings, Escape the front window's close, ? the list of keys. A key
// taps its control as a finger would, and only when a finger could: under a
// window in front or behind the loading cover a key does nothing. Lives on
// the start-up node, for the whole run.

#include <span>
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"

class GameKeys : public Component {
public:
    // One line of the keys list.
    struct Line {
        const char* keys;
        const char* what;
    };
    static std::span<const Line> List();
    // The list as two columns of lines, for two labels side by side.
    static std::string KeysColumn();
    static std::string WhatColumn();

    // What a key does; true when it did something.
    static bool OnKey(const KeyInput& key);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
