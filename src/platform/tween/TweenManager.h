#pragma once
// Runs every tween once per frame, from Engine::Step after the routines.
// A tween first moves in the frame after the one it was launched in (from an
// Update, a routine, another tween's completion or between frames), so a
// one-second tween made at game time t ends at t + 1.

#include <memory>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

class TweenAction;

class TweenManager {
public:
    static TweenManager& Current();

    // Takes the tween into the frame loop; the handle is the game's way to it.
    Tween Launch(std::shared_ptr<TweenAction> action);
    // Advances every running tween by its frame time (game or unscaled).
    void Step();
    // Kills (or completes) every tween made on `target`.
    void KillTarget(const Object* target, bool complete = false);
    // Kills every tween without completing it.
    void Clear();
    // Tweens neither completed nor killed, sequences counted once.
    size_t activeCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<TweenAction>> m_running;
    struct Launched {
        long frame;
        std::shared_ptr<TweenAction> action;
    };
    std::vector<Launched> m_launched;  // waiting for the frame after their launch
    bool m_stepping = false;
};
