#pragma once
// The frame clock. Engine::Step writes it once at the start of every frame;
// everything else reads it.

class Time {
public:
    static float deltaTime() { return s_deltaTime; }  // scaled seconds since the last frame
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static double time() { return s_time; }  // game time: sum of scaled deltas
    static double unscaledTime() { return s_unscaledTime; }
    static long frameCount() { return s_frameCount; }
    static float timeScale() { return s_timeScale; }
    static void set_timeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }

private:
    friend class Engine;
    static void BeginFrame(float unscaledDelta);
    static void Reset();

    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline long s_frameCount = 0;
    static inline float s_timeScale = 1;
};
