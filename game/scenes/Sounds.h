#pragma once
// The game's sound effects, synthesised at start-up instead of read from files:
// short mono clips at SampleRate Hz. Each call makes a fresh clip with the same
// samples every time (each sound has its own fixed noise seed), so runs and
// tests repeat. Costs a few milliseconds per clip: make them once, at scene set-up,
// and share the clip between sources.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Brakka::Sounds {

inline constexpr int SampleRate = 22050;

/// The player's rifle: a sharp noise burst with a low thump, gone within 0.4 s.
std::shared_ptr<Engine::AudioClip> Gunshot();
/// An enemy's shot: thinner, shorter and quieter, as heard from a distance.
std::shared_ptr<Engine::AudioClip> EnemyShot();
/// A button press: a tick of a few milliseconds.
std::shared_ptr<Engine::AudioClip> Click();
/// A footstep: a soft low thud.
std::shared_ptr<Engine::AudioClip> Footstep();
/// A bullet striking flesh or cover: a dull slap.
std::shared_ptr<Engine::AudioClip> Hit();
/// The trigger on an empty magazine: two small metallic clicks.
std::shared_ptr<Engine::AudioClip> EmptyClick();
/// A car's idling engine: half a second of a low rumble that loops without a
/// seam (whole periods only, no fade), meant for a looping source whose pitch
/// rises with speed.
std::shared_ptr<Engine::AudioClip> EngineHum();
/// A grenade or a car going up: a long roar over a deep thump, about 1.5 s.
std::shared_ptr<Engine::AudioClip> Explosion();

/// The ground a footstep falls on.
enum class Ground { Grass, Concrete, Wood, Metal };
/// Takes of each footstep, a little different from one another.
inline constexpr int FootstepVariants = 3;
/// A step on `ground`: a soft rustle on grass, a dry tap on concrete, a hollow
/// knock on wood, a short ring on metal. `variant` picks the take (wrapped to
/// 0..FootstepVariants-1).
std::shared_ptr<Engine::AudioClip> FootstepOn(Ground ground, int variant);

/// Every clip above, made once per process on first use and shared by every
/// source (clips are immutable, so sharing them across worlds is safe).
struct Library {
  std::shared_ptr<const Engine::AudioClip> gunshot, enemyShot, click, footstep, hit, emptyClick, engineHum,
      explosion;
};
const Library& Shared();

}  // namespace Brakka::Sounds
