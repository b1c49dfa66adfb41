#pragma once
// A small particle emitter: bursts and a steady rate of particles that fly
// straight out of a shape and vanish at the end of their lifetime. Particles
// live in the node's local space; a renderer draws each as a square of its
// size and colour. Random draws come from Random's stream of what is only
// seen, so a seeded run replays the same particles. Its Update is declared
// presentation, so frames with visuals off never step it, and while visuals
// are off (Visuals::shown) Play emits nothing either.
//
// Playing: Play starts a cycle of `duration` seconds (a burst, then `rate`
// per second); a looping system starts the next cycle at the end, another
// stops emitting. Stop ends the emission and lets live particles run out;
// Clear removes them. Deactivating the node stops and clears; activating it
// plays again when playOnAwake is set.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/EnumNames.h"

// Sphere: outwards from a ball of shapeRadius. Cone: along +Z from a disc of
// shapeRadius, spreading up to shapeAngle degrees. Box: along +Z from a cube
// of half side shapeRadius.
enum class ParticleShape { Sphere, Cone, Box };
EnumNames<ParticleShape> EnumNamesOf(ParticleShape);
void from_json(const nlohmann::json& json, ParticleShape& shape);

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 0;
    float size = 0;
    glm::vec4 color{1};
};

class ParticleSystem : public Component {
public:
    ParticleSystem() { DeclarePresentation(); }

    // Emission
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;  // seconds of one cycle
    float rate = 10;     // particles per second
    int burst = 0;       // particles at the start of each cycle
    int maxParticles = 1000;
    // Each new particle
    float lifetime = 5;
    float speed = 5;
    float size = 1;
    glm::vec4 color{1, 1, 1, 1};
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;

    void Play();
    void Stop();
    void Clear();
    // From Play until Stop, or until a system that does not loop has run its
    // cycle and its last particle is gone.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // One step of `dt` seconds; Update calls it with the frame's delta time.
    void Simulate(float dt);

    // Those enabled on active nodes, in creation order: what the frame draws.
    static const std::vector<ParticleSystem*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0;
    float m_owed = 0;  // fraction of a particle carried to the next step
};
