#pragma once
// Whether work that is only ever seen runs: particles, spinning parts, the
// excavators' arm swing, floating income texts and pooled effects. A window
// shows them; a headless run turns them off and reaches the very same money,
// cars and levels frame for frame, so nothing that decides money or time may
// depend on this switch. Engine::Reset turns them back on.

class Visuals {
public:
    static bool shown() { return s_shown; }
    static void set_shown(bool shown) { s_shown = shown; }

private:
    static inline bool s_shown = true;
};
