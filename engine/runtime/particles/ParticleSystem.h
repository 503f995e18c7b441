// A particle emitter: particles born at a rate and in bursts from a shape, living a while, moved by
// their speed and a share of gravity, growing or shrinking and changing colour over their life, and
// drawn as camera-facing quads. Particles live in a fixed pool sized by maxParticles, so a running
// emitter allocates nothing.
#pragma once

#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace rt {

enum class ParticleShape {
    Point,   // from the emitter's origin in every direction
    Sphere,  // from inside a sphere of shapeRadius, outward
    Cone,    // from a disc of shapeRadius across local z, within shapeAngle of +z
    Box,     // from inside a box of shapeBoxSize, along +z
};

enum class SimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were born
};

struct ParticleBurst {
    float time = 0.f;  // seconds into each cycle
    int count = 10;
};

struct GradientKey {
    float time = 0.f;  // fraction of a particle's life
    Color color;
};

struct SizeKey {
    float time = 0.f;  // fraction of a particle's life
    float size = 1.f;  // times the particle's start size
};

class ParticleSystem : public Component {
public:
    float duration = 5.f;  // length of one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the component is enabled
    glm::vec2 startLifetime{5.f, 5.f};  // min, max seconds
    glm::vec2 startSpeed{5.f, 5.f};     // min, max units per second
    glm::vec2 startSize{1.f, 1.f};      // min, max units
    glm::vec2 startRotation{0.f, 0.f};  // min, max degrees
    Color startColor;
    float gravityModifier = 0.f;  // share of the world's gravity
    float rateOverTime = 10.f;    // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.f;
    float shapeAngle = 25.f;  // degrees
    glm::vec3 shapeBoxSize{1.f};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool enableEmission = true;  // the emission switch: off, no new particles are born
    std::vector<GradientKey> colorOverLifetime;  // multiplies startColor; empty: white
    std::vector<SizeKey> sizeOverLifetime;       // empty: 1
    bool additive = false;
    TexturePtr texture;
    int seed = 0;  // 0: a seed of its own

    ParticleSystem() = default;
    // A copy takes the settings, not the particles or the playback.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Starts a new cycle (a system already playing goes on).
    void Play();
    // Stops emitting; the particles alive live out their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emits `count` particles now, whatever the emission settings.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Has particles, or will emit more.
    bool IsAlive() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;

    // The particle system's side.
    void Simulate(float dt);
    void PushBillboards() const;
    int systemIndex = -1;

    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void EmitSpan(float from, float to);
    void Spawn();
    float Random01();
    float Range(glm::vec2 r) { return r.x + (r.y - r.x) * Random01(); }
    bool WillEmit() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool cycleDone_ = true;
    float time_ = 0.f;
    float rateCarry_ = 0.f;
    std::uint32_t rng_ = 0;
};

}  // namespace rt
