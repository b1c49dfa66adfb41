#pragma once
// Reduced motion: the player's wish to see less movement. While it is on, the
// shows that only move (the coin fly, the pooled particle bursts of digs,
// arrivals and the dragon) are left out; everything they stand for (money,
// purchases, levels) happens as ever, since nothing that decides a rule may
// read this switch. The game sets it from the player's option at start and
// when the option changes; systemPrefersReduced() is what the system asks for
// (the browser's prefers-reduced-motion, read once; false on the desktop),
// the option's value until the player sets one.

class Motion {
public:
    static bool reduced() { return s_reduced; }
    static void set_reduced(bool reduced) { s_reduced = reduced; }
    static bool systemPrefersReduced();

private:
    static inline bool s_reduced = false;
};
