#pragma once
// Real time into whole steps of game time. A front-end that draws at its own
// pace (a window, a browser's animation frames) hands each drawn frame the
// real time since the previous one; the loop runs as many fixed steps as
// that time calls for, carrying the remainder to the next frame, so the game
// plays the same steps, and earns the same money, at any frame rate.
//
// A stall (a dragged window, a busy machine) is caught up to `maxCatchUp`
// seconds of game time in one drawn frame; real time beyond that is time
// away, reported once through Engine::ReportTimeAway for the game's offline
// rules, never stepped and never dropped unseen.

class FrameLoop {
public:
    // At most this much game time is caught up in one drawn frame: 60 steps,
    // which a slow phone still runs in a fraction of a second.
    static constexpr double kMaxCatchUp = 1.0;

    struct Plan {
        long steps = 0;     // whole steps to run now
        double away = 0;    // real seconds beyond the catch-up bound
    };

    explicit FrameLoop(double step, double maxCatchUp = kMaxCatchUp);

    // What a drawn frame `realSeconds` after the previous one runs; `maxSteps`
    // bounds it further (a run that ends at a given step). Negative or
    // non-finite times count as none.
    Plan PlanFrame(double realSeconds, long maxSteps = kNoLimit);
    // Plans the frame, reports any time away, then runs its steps with
    // Engine::Step. Returns the steps run.
    long Advance(double realSeconds, long maxSteps = kNoLimit);
    // Forgets the part of a step carried over: after time away the next frame
    // starts from nothing, since that time was paid as time away.
    void Restart() { m_carried = 0; }

    double step() const { return m_step; }
    long stepsRun() const { return m_stepsRun; }  // steps run by Advance

    static constexpr long kNoLimit = -1;

private:
    double m_step;
    long m_maxSteps;       // the catch-up bound in whole steps
    double m_carried = 0;  // real seconds not yet stepped, less than one step
    long m_stepsRun = 0;
};
