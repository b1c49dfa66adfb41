#include "platform/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

FrameLoop::FrameLoop(double step, double maxCatchUp)
    : m_step(step > 0 ? step : Engine::kFixedStep),
      m_maxSteps(std::max(std::lround(maxCatchUp / m_step), 1L)) {}

FrameLoop::Plan FrameLoop::PlanFrame(double realSeconds, long maxSteps) {
    Plan plan;
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    const double due = m_carried + realSeconds;
    // A ten-thousandth of a step of slack: frames of one step (60 Hz against
    // a step held in single precision) must never round down to none and then two.
    const double whole = std::floor(due / m_step + 1e-4);
    if (whole > static_cast<double>(m_maxSteps)) {
        plan.steps = m_maxSteps;
        plan.away = due - static_cast<double>(m_maxSteps) * m_step;
        m_carried = 0;
    } else {
        plan.steps = static_cast<long>(whole);
        m_carried = std::max(due - whole * m_step, 0.0);
    }
    if (maxSteps != kNoLimit) plan.steps = std::clamp(plan.steps, 0L, maxSteps);
    return plan;
}

long FrameLoop::Advance(double realSeconds, long maxSteps) {
    const Plan plan = PlanFrame(realSeconds, maxSteps);
    if (plan.away > 0) Engine::ReportTimeAway(plan.away);
    const auto step = static_cast<float>(m_step);
    for (long i = 0; i < plan.steps; ++i) Engine::Step(step);
    m_stepsRun += plan.steps;
    return plan.steps;
}
