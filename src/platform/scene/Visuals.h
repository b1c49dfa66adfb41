#pragma once
// Whether what is only ever seen runs. A window shows it; a headless run turns
// it off and reaches the very same money, cars and levels frame for frame, so
// nothing that decides money or time may depend on this switch. While it is
// off, frames step no component whose Update is declared presentation
// (Component::DeclarePresentation: animators, particles, spinners); the few
// checks of it left elsewhere stand where a rule and its picture happen in
// one call (a pooled effect asked for, a particle system played on enabling).
// Engine::Reset turns it back on.

class Visuals {
public:
    static bool shown() { return s_shown; }
    static void set_shown(bool shown) { s_shown = shown; }

private:
    static inline bool s_shown = true;
};
