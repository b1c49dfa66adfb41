/*
 * Moves, ages and spawns particles on the CPU. Enabling a system lists it for drawing and may
 * start it; each Update then runs Simulate, which lets old particles expire before Emit adds new
 * ones. m_emitting says whether new ones still come, while m_playing may outlast it until the last
 * particle is gone.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/scene/EnabledList.h"
#include "platform/resources/JsonText.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Random.h"
#include "platform/services/Time.h"

namespace {
constexpr EnumMember<ParticleShape> kParticleShapeNames[] = {
    {ParticleShape::Sphere, "Sphere"},
    {ParticleShape::Cone, "Cone"},
    {ParticleShape::Box, "Box"},
};

// A static inside the function is built at first use, so the list exists before the first system
// adds itself.
EnabledList<ParticleSystem>& Enabled() {
    static EnabledList<ParticleSystem> systems;
    return systems;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::allEnabled() { return Enabled().items(); }

EnumNames<ParticleShape> EnumNamesOf(ParticleShape) { return kParticleShapeNames; }

void from_json(const nlohmann::json& json, ParticleShape& shape) {
    const auto found = json.is_string() ? EnumFromName<ParticleShape>(json.get<std::string>()) : std::nullopt;
    if (!found) throw std::runtime_error("expected a shape name (Sphere, Cone, Box), got " + JsonPreview(json));
    shape = *found;
}

void ParticleSystem::Play() {
    // Only a system still emitting ignores the call. One that is just letting its last particles
    // run out starts a new cycle and keeps them.
    if (m_playing && m_emitting) return;
    m_playing = true;
    m_emitting = true;
    m_time = 0;
    m_owed = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::OnEnable() {
    Enabled().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Enabled().Remove(this);
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Existing particles are stepped before any are emitted, so a new one is first seen at its
// starting position with age 0.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_emitting) {
        const float cycleLeft = std::max(0.0f, duration - m_time);
        const float emitting = std::min(dt, cycleLeft);
        // At a rate of 10 and steps of 0.016 s, 0.16 is owed per step; the seventh reaches 1.12,
        // which emits one particle and carries 0.12 over.
        m_owed += rate * emitting;
        const int due = static_cast<int>(m_owed);
        m_owed -= static_cast<float>(due);
        Emit(due);
        m_time += dt;
        if (m_time >= duration) {
            if (loop && duration > 0) {
                // The overshoot counts towards the next cycle: with a duration of 5, a time of 5.2
                // becomes 0.2. One burst is emitted here even if the step spanned several cycles.
                m_time = std::fmod(m_time, duration);
                Emit(burst);
            } else {
                m_time = duration;
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Emit(int count) {
    // Play runs on enabling, which no declaration of the Update covers: a pooled
    // effect that rules code places headless would otherwise fill up unseen.
    if (!Visuals::shown()) return;
    // Particles over the limit are dropped, not postponed. A negative result, after maxParticles
    // was lowered, makes the loop run zero times.
    count = std::min(count, maxParticles - particleCount());
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 direction{0, 0, 1};
        switch (shape) {
            case ParticleShape::Sphere: {
                // An even draw of z with an even angle spreads the directions evenly over the
                // sphere; the cube root below fills the ball evenly instead of crowding its
                // centre.
                const float z = Random::VisualRange(-1.0f, 1.0f);
                const float around = Random::VisualRange(0.0f, glm::two_pi<float>());
                const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = {ring * std::cos(around), ring * std::sin(around), z};
                p.position = direction * (shapeRadius * std::cbrt(Random::VisualRange(0.0f, 1.0f)));
                break;
            }
            case ParticleShape::Cone: {
                const float reach = std::sqrt(Random::VisualRange(0.0f, 1.0f));  // uniform over the disc
                const float around = Random::VisualRange(0.0f, glm::two_pi<float>());
                const glm::vec2 out{std::cos(around), std::sin(around)};
                p.position = glm::vec3(out * (reach * shapeRadius), 0);
                // The tilt grows with the distance from the axis: at an angle of 25 degrees, a
                // particle halfway out leans 12.5 and one at the rim the full 25.
                const float spread = glm::radians(shapeAngle) * reach;
                direction = {out * std::sin(spread), std::cos(spread)};
                break;
            }
            case ParticleShape::Box:
                p.position = {Random::VisualRange(-shapeRadius, shapeRadius),
                              Random::VisualRange(-shapeRadius, shapeRadius),
                              Random::VisualRange(-shapeRadius, shapeRadius)};
                break;
        }
        p.velocity = direction * speed;
        p.lifetime = lifetime;
        p.size = size;
        p.color = color;
        m_particles.push_back(p);
    }
}
