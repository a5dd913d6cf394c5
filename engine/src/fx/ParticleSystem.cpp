/*
 * Emits, moves and retires particles in a pool of fixed size whose first count_ slots are the live
 * ones. OnEnable registers the component with the effects system and may call Play, which checks
 * the settings, sizes the pool and fires the first burst. Each Simulate step then ages and moves
 * the living before it emits new ones. Stop only ends emission, while Clear drops the particles.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsSystem.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"

namespace Engine {
namespace {
// A cycle far shorter than a frame must not spin: at most this many cycles
// (and bursts) per step.
constexpr int kMaxCyclesPerStep = 16;
}  // namespace

// Only the settings are copied; live particles, the clock and the random state are not, so a copy
// does not continue the original's run.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      looping(o.looping),
      playOnEnable(o.playOnEnable),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      simulationSpace(o.simulationSpace),
      maxParticles(o.maxParticles),
      coneAngle(o.coneAngle),
      randomSeed(o.randomSeed) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::VisitFields(FieldVisitor& v) {
  v("duration", duration);
  v("looping", looping);
  v("playOnEnable", playOnEnable);
  v("emissionRate", emissionRate);
  v("burstCount", burstCount);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("gravityModifier", gravityModifier);
  int space = static_cast<int>(simulationSpace);
  v("simulationSpace", space);
  // The enum travels as an int: 1 means World and any other value falls back to Local.
  simulationSpace = space == 1 ? ParticleSpace::World : ParticleSpace::Local;
  v("maxParticles", maxParticles);
  v("coneAngle", coneAngle);
  v("randomSeed", randomSeed);
}

void ParticleSystem::Validate() {
  // Infinity would pass through the std::max calls below, so non-finite values are replaced first.
  auto finite = [](float x, float fallback) { return std::isfinite(x) ? x : fallback; };
  duration = std::max(0.01f, finite(duration, 5));
  emissionRate = std::max(0.0f, finite(emissionRate, 0));
  burstCount = std::max(0, burstCount);
  startLifetime = std::max(0.0f, finite(startLifetime, 5));
  startSize = std::max(0.0f, finite(startSize, 1));
  startSpeed = finite(startSpeed, 0);
  gravityModifier = finite(gravityModifier, 0);
  maxParticles = std::clamp(maxParticles, 0, 100000);
  coneAngle = std::clamp(finite(coneAngle, 0), 0.0f, 180.0f);
}

void ParticleSystem::OnEnable() {
  system_ = &GetWorld().GetModule<EffectsSystem>();
  system_->particles_.push_back(this);
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  if (system_) std::erase(system_->particles_, this);
  system_ = nullptr;
  Stop();
  Clear();
}

void ParticleSystem::EnsurePool() {
  // A smaller maxParticles cuts off the particles in the highest slots; count_ must never exceed
  // the pool.
  if (pool_.size() != static_cast<size_t>(maxParticles)) {
    pool_.resize(static_cast<size_t>(maxParticles));
    count_ = std::min(count_, maxParticles);
  }
  // Zero means not yet seeded. Xorshift can never leave zero, so a seed that works out to zero
  // becomes 1. Later calls carry on the sequence and do not restart it.
  if (rng_ == 0) {
    rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : Id().index * 2654435761u + Id().generation;
    if (rng_ == 0) rng_ = 1;
  }
}

void ParticleSystem::Play() {
  if (emitting_) return;
  // Validate comes before EnsurePool because a negative maxParticles cast to size_t would ask for
  // a huge pool.
  Validate();
  EnsurePool();
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
  EmitNow(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
  EnsurePool();
  EmitNow(count);
}

float ParticleSystem::Random01() {
  // xorshift32: small, fast and good enough for scattering particles.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitNow(int count) {
  if (count <= 0) return;
  const Node& node = GetNode();
  const bool world = simulationSpace == ParticleSpace::World;
  const Vector3 origin = world ? node.Position() : Vector3::Zero();
  const Quaternion rotation = world ? node.Rotation() : Quaternion::Identity();
  const float cosMax = std::cos(coneAngle * Deg2Rad);
  // Once the pool is full the rest of the request is dropped; living particles are not replaced.
  for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) {
    // Uniform over the cone's cap: cos(theta) uniform in [cos(angle), 1].
    const float cosT = 1.0f - Random01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = 2.0f * Pi * Random01();
    const Vector3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    Particle& p = pool_[static_cast<size_t>(count_++)];
    p.position = origin;
    p.velocity = rotation * dir * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.age = 0;
    p.lifetime = startLifetime;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!IsPlaying() || dt <= 0) return;
  Vector3 g = (system_ ? system_->gravity : Vector3{0, -9.81f, 0}) * gravityModifier;
  // Local particles keep their velocity in the node's space, so gravity is turned into that space
  // to keep pulling down in the world.
  if (simulationSpace == ParticleSpace::Local) g = GetNode().InverseTransformDirection(g);
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays where it is, so the particle moved into this slot gets its own step next. Particle
      // order is not preserved.
      p = pool_[static_cast<size_t>(--count_)];  // the last one takes its slot
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission follows the movement loop, so a new particle keeps age 0 and its start position until
  // the next step.
  float remaining = dt;
  int cycles = 0;
  while (emitting_ && remaining > 0 && cycles < kMaxCyclesPerStep) {
    // A step ends at the cycle's end. With duration 1, time_ 0.9 and dt 0.3 it runs 0.1, fires the
    // burst, then runs the other 0.2.
    const float step = std::min(remaining, duration - time_);
    emitDebt_ += emissionRate * step;
    // Fractions carry over: 30 particles a second at a step of 1/60 adds 0.5, so one particle
    // comes out every second step.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    EmitNow(n);
    time_ += step;
    remaining -= step;
    if (time_ >= duration) {
      ++cycles;
      if (looping) {
        time_ = 0;
        EmitNow(burstCount);
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
}

}  // namespace Engine
