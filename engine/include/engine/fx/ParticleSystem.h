#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

class EffectsSystem;

/// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position;  // metres
  Vector3 velocity;  // metres per second
  Color color;
  float size = 1;      // metres
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives in all
};

enum class ParticleSpace {
  /// Particles live in the node's space and move with it (a muzzle flash).
  Local = 0,
  /// Particles are left behind where they were emitted (smoke, blood).
  World = 1,
};

/// A small CPU particle effect: emission cycles of `duration` seconds (a burst at
/// the start of each, then `emissionRate` per second), particles that fly from the
/// node along its forward axis (+Z) within a cone, fall with gravity, and die after
/// their lifetime. The EffectsSystem advances it every frame in game time; a
/// renderer draws Particles().
///
/// A system that does not loop stops emitting after one cycle and stops playing
/// once its last particle has died. Particles live in a fixed pool of
/// maxParticles, made on Play: nothing is allocated per frame.
class ParticleSystem final : public Component {
 public:
  /// Seconds of one emission cycle (>= 0.01).
  float duration = 5;
  bool looping = true;
  /// Plays whenever the component becomes live.
  bool playOnEnable = false;
  /// Particles per second while emitting.
  float emissionRate = 10;
  /// Particles emitted at once at the start of every cycle.
  int burstCount = 0;
  float startLifetime = 5;  // seconds
  float startSpeed = 5;     // metres per second
  float startSize = 1;      // metres
  Color startColor;
  /// Multiples of EffectsSystem::gravity applied to the particles.
  float gravityModifier = 0;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  /// Pool size; emission beyond it is dropped.
  int maxParticles = 1000;
  /// Degrees: particles leave within this angle of the node's forward axis.
  float coneAngle = 25;
  /// 0: each system draws its own random sequence; otherwise a repeatable one.
  int randomSeed = 0;

  ParticleSystem() = default;
  /// Copies the settings; the copy has no particles and is not playing.
  ParticleSystem(const ParticleSystem& o);
  ~ParticleSystem() override;

  /// Starts an emission cycle (with its burst). Does nothing while emitting:
  /// Stop() then Play() restarts.
  void Play();
  /// Stops emitting; live particles fly on until they die.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);

  bool IsEmitting() const { return emitting_; }
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || count_ > 0; }
  /// Seconds into the current cycle.
  float Time() const { return time_; }
  int ParticleCount() const { return count_; }
  std::span<const Particle> Particles() const { return {pool_.data(), static_cast<size_t>(count_)}; }

  /// Advances by `deltaTime` seconds (the EffectsSystem calls it every frame).
  void Simulate(float deltaTime);

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsurePool();
  void EmitNow(int count);
  float Random01();

  EffectsSystem* system_ = nullptr;
  std::vector<Particle> pool_;
  int count_ = 0;
  float time_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the emission rate
  uint32_t rng_ = 0;
  bool emitting_ = false;
};

}  // namespace Engine
