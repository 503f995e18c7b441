// Particle emission, simulation and drawing.
#include "runtime/particles/ParticleSystem.h"

#include "runtime/particles/ParticleSimulation.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/Transform.h"
#include "runtime/scene/TypeRegistry.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Registers the emitter's settings and its playback methods with the type registry, then
// implements emission, simulation and drawing. Enabling adds the emitter to ParticleSimulation and
// may start playback. Simulate first ages and moves the live particles, then passes the cycle time
// just covered to EmitSpan, which turns it into Emit and Spawn calls. PushBillboards only reads
// the pool. Playback state lives in playing_, cycleDone_ and time_; Play must open a cycle before
// Simulate emits, while Emit works at any time.
const bool registered =
    RegisterEnum<ParticleShape>("ParticleShape", {{"Point", 0}, {"Sphere", 1}, {"Cone", 2}, {"Box", 3}}) &&
    RegisterEnum<SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}}) &&
    RegisterStruct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Done() &&
    RegisterStruct<GradientKey>("GradientKey").Field("time", &GradientKey::time).Field("color", &GradientKey::color).Done() &&
    RegisterStruct<SizeKey>("SizeKey").Field("time", &SizeKey::time).Field("size", &SizeKey::size).Done() &&
    RegisterComponent<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("enableEmission", &ParticleSystem::enableEmission)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("additive", &ParticleSystem::additive)
        .Field("seed", &ParticleSystem::seed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Done();

// A short cycle would loop many times in one frame; this bounds the work.
constexpr float kMinDuration = 1e-3f;
// At the shortest cycle of 0.001 s, 64 passes cover 0.064 s of a frame; Simulate cuts what is left
// to one cycle.
constexpr int kMaxCyclesPerFrame = 64;
// Frame times summed in floats land a hair short of a whole number of frames; this much counts.
constexpr float kTimeEpsilon = 1e-5f;

// Emitters without a seed of their own take the next of the run's seeds, so a run repeats.
struct Seeds {
    std::uint32_t counter = 0x9E3779B9u;
};
// The low bit is forced on because xorshift never leaves zero, and a zero rng_ means "not seeded
// yet".
std::uint32_t NextSeed() { return (Engine::Get().ModuleState<Seeds>().counter += 0x6D2B79F5u) | 1u; }

// Keys must be in rising time order. Outside their range the first or last colour holds; with keys
// at 0.2 and 0.6, t = 0.3 gives u = 0.1 / 0.4 = 0.25. Two keys at one time make a jump, the
// earlier one applying at that exact time.
glm::vec4 GradientAt(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return glm::vec4(1.f);
    if (t <= keys.front().time) return keys.front().color.ToVec4();
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return glm::mix(keys[i - 1].color.ToVec4(), keys[i].color.ToVec4(), u);
        }
    return keys.back().color.ToVec4();
}

// The same lookup as GradientAt, with 1 for no keys so the start size stands. Keys of size 1 at
// time 0 and size 3 at time 1 give 1.5 at t = 0.25.
float SizeAt(const std::vector<SizeKey>& keys, float t) {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().time) return keys.front().size;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return keys[i - 1].size + (keys[i].size - keys[i - 1].size) * u;
        }
    return keys.back().size;
}

}  // namespace

// A new setting must be added to this list by hand. What is left out keeps its header default:
// systemIndex -1 and rng_ 0, so the copy is seeded at its own first Play.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      shapeRadius(o.shapeRadius),
      shapeAngle(o.shapeAngle),
      shapeBoxSize(o.shapeBoxSize),
      simulationSpace(o.simulationSpace),
      maxParticles(o.maxParticles),
      enableEmission(o.enableEmission),
      colorOverLifetime(o.colorOverLifetime),
      sizeOverLifetime(o.sizeOverLifetime),
      additive(o.additive),
      texture(o.texture),
      seed(o.seed) {}

ParticleSystem::~ParticleSystem() {
    // A negative index means the emitter is not in the simulation, so there is nothing to remove.
    if (systemIndex < 0) return;
    // The engine or the system may already be gone at teardown; neither is created just to leave
    // it.
    if (Engine* e = Engine::TryGet())
        if (ParticleSimulation* s = e->FindSystem<ParticleSimulation>()) s->Remove(*this);
}

void ParticleSystem::OnEnable() {
    Engine::Get().GetSystem<ParticleSimulation>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (ParticleSimulation* s = Engine::Get().FindSystem<ParticleSimulation>()) s->Remove(*this);
    // Stopping marks the cycle done, so a later Play from OnEnable starts at time zero, with an
    // empty pool.
    Stop();
    Clear();
}

void ParticleSystem::Play() {
    // A one-shot whose cycle is over but whose particles still live passes this test and can be
    // started again.
    if (playing_ && !cycleDone_) return;
    playing_ = true;
    cycleDone_ = false;
    time_ = 0.f;
    rateCarry_ = 0.f;
    // The stream is seeded once and runs on through later plays, so a replay does not repeat the
    // first one's particles.
    if (rng_ == 0) rng_ = seed != 0 ? static_cast<std::uint32_t>(seed) : NextSeed();
}

void ParticleSystem::Stop() {
    // Simulate moves particles whatever this flag says, which is how those alive finish their
    // lives.
    playing_ = false;
    cycleDone_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::isEmitting() const { return playing_ && !cycleDone_ && enableEmission; }

bool ParticleSystem::WillEmit() const {
    if (!isEmitting()) return false;
    if (rateOverTime > 0.f) return true;
    // A burst at or past the cycle's end never fires. With time_ at 2, a burst at 1 is spent for a
    // one-shot but comes round again when looping.
    for (const ParticleBurst& b : bursts)
        if (b.count > 0 && b.time < std::max(duration, kMinDuration) && (looping || b.time >= time_)) return true;
    return false;
}

bool ParticleSystem::IsAlive() const { return !particles_.empty() || WillEmit(); }

float ParticleSystem::Random01() {
    // xorshift32: each emitter draws from its own stream, leaving the game's random sequence alone.
    if (rng_ == 0) rng_ = NextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1 and never
    // rounds up to 1.
    return static_cast<float>(rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::Emit(int count) {
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    // The pool grows only when maxParticles does.
    if (particles_.capacity() < cap) particles_.reserve(cap);
    // Births beyond the cap are dropped, not queued: with 990 alive and a cap of 1000, Emit(50)
    // adds 10. Lowering maxParticles kills nothing; births wait until enough particles have died.
    for (int i = 0; i < count && particles_.size() < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const float twoPi = glm::two_pi<float>();
    glm::vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    // A uniform z and a uniform angle around it cover the sphere's surface evenly. The max keeps
    // rounding from putting a negative under the root.
    auto randomDirection = [&] {
        const float z = 2.f * Random01() - 1.f;
        const float phi = twoPi * Random01();
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    };
    const float radius = std::max(0.f, shapeRadius);
    switch (shape) {
        case ParticleShape::Point: dir = randomDirection(); break;
        case ParticleShape::Sphere:
            dir = randomDirection();
            // Volume grows with the cube of the radius, so the cube root spreads births evenly: a
            // draw of 0.125 lands at half the radius.
            pos = dir * radius * std::cbrt(Random01());
            break;
        case ParticleShape::Box:
            pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * glm::abs(shapeBoxSize);
            break;
        case ParticleShape::Cone:
        default: {
            const float phi = twoPi * Random01();
            const float rho = std::sqrt(Random01());  // of the disc's radius, uniform over its area
            pos = glm::vec3(std::cos(phi), std::sin(phi), 0.f) * rho * radius;
            // Particles from the rim leave at the full angle, those from the centre straight out.
            const float tilt = glm::radians(std::clamp(shapeAngle, 0.f, 90.f)) * (radius > 0.f ? rho : std::sqrt(Random01()));
            // Leans toward phi, the side the particle starts on, so the cone opens outward. With
            // shapeAngle 25 and rho 0.5 the lean is 12.5 degrees. A zero radius has no rim, so a
            // fresh draw stands in for rho.
            dir = glm::vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
            break;
        }
    }
    Particle p;
    p.velocity = dir * Range(startSpeed);
    p.position = pos;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        // Velocity is only rotated, so the object's scale does not change the speed.
        p.velocity = t.rotation() * p.velocity;
    }
    p.age = 0.f;
    p.lifetime = Range(startLifetime);
    p.size = Range(startSize);
    p.rotation = Range(startRotation);
    particles_.push_back(p);
}

void ParticleSystem::EmitSpan(float from, float to) {
    if (!enableEmission || to <= from) return;
    // The carry keeps fractions between frames: a rate of 10 over 0.016 s adds 0.16, so the first
    // particle comes on the seventh frame and 0.12 stays.
    rateCarry_ += std::max(0.f, rateOverTime) * (to - from);
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    // The span includes its start but not its end, so a burst on the border of two spans fires
    // once, in the later one.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    glm::vec3 g = Physics::gravity() * gravityModifier;
    // Local particles live in the emitter's frame, so world gravity is turned into it to keep
    // pulling down in the world.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age + kTimeEpsilon >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still processed
            // this step. Pool order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated first and the new value moves the particle: from rest with g = -10
        // and dt = 0.1, it moves -0.1.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the particle loop, so newborns start at age zero and are not moved until
    // the next step.
    if (playing_ && !cycleDone_) {
        const float cycle = std::max(duration, kMinDuration);
        float from = time_;
        float to = time_ + dt;
        if (looping) {
            // Each pass finishes one cycle and carries the rest over: with duration 1, time_ 0.9
            // and dt 0.3, it emits for 0.9 to 1, then 0 to 0.2 below.
            for (int guard = 0; to + kTimeEpsilon >= cycle && guard < kMaxCyclesPerFrame; ++guard) {
                EmitSpan(from, cycle);
                from = 0.f;
                to = std::max(0.f, to - cycle);
            }
            to = std::min(to, cycle);
            EmitSpan(from, to);
            time_ = to;
        } else {
            EmitSpan(from, std::min(to, cycle));
            time_ = std::min(to, cycle);
            if (to + kTimeEpsilon >= cycle) cycleDone_ = true;
        }
    }
    // A one-shot system stops playing once its cycle is over and its last particle is gone.
    if (playing_ && cycleDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::PushBillboards() const {
    if (particles_.empty()) return;
    auto& out = DrawList::Billboards();
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.f);
    const glm::vec4 tint = startColor.ToVec4();
    for (const Particle& p : particles_) {
        // A particle without a positive lifetime can be drawn before the next step removes it; it
        // counts as at the end of its life.
        const float life = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
        Billboard b;
        b.position = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.f)) : p.position;
        // The emitter's scale affects local positions but not the quad's size.
        b.size = glm::vec2(p.size * SizeAt(sizeOverLifetime, life));
        b.rotationDegrees = p.rotation;
        b.color = Color::FromVec4(tint * GradientAt(colorOverLifetime, life));
        b.texture = texture;
        b.additive = additive;
        out.push_back(b);
    }
}

}  // namespace rt
