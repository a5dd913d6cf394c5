#pragma once
// Footsteps that sound like the ground under them. Sits on the player's animated
// node; the walk and run clips call PlayFootstepSound at each foot contact. A step
// looks straight down for the ground, tells the surface by a texture (a mesh's
// main texture, or the terrain layer painted most at the contact point, on the
// terrain the probe struck) and plays one of that surface's clips at a slightly
// random pitch. Steps closer together than StepLock seconds (game time) are
// dropped, whether or not the first one found a surface.
//
// The clip choice and the pitch come from a generator of its own, so footsteps do
// not move the game's shared random sequence.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/player/FootsetpData.h"

namespace Engine {
class AudioClip;
class AudioSource;
class MeshRenderer;
class Terrain;
}  // namespace Engine

namespace Brakka {

class FootstepSounds : public Engine::Behaviour {
 public:
  /// Game seconds after a step during which the next one is dropped.
  static constexpr float StepLock = 0.15f;
  /// The probe starts this far above the node (along its up axis) and looks this far down.
  static constexpr float ProbeLift = 1.0f;
  static constexpr float ProbeLength = 1.3f;

  /// What the ground probe can hit: the default layer only.
  Engine::LayerMask footstepLayers = Engine::LayerMask::Of(0);
  Engine::Ref<Engine::AudioSource> audioSource;
  /// The surface table (shared).
  std::shared_ptr<const FootsetpData> footsetpData;
  /// False during the lock after each step.
  bool canPlaySound = true;

  /// The animation event of a foot contact.
  void PlayFootstepSound();
  /// Plays the row whose textures hold the renderer's main texture (pitch 0.9 to 1.0).
  void PlayMeshSound(const Engine::MeshRenderer& meshRenderer);
  /// Plays the row of the terrain's dominant layer at `hitPoint` (pitch 0.9 to 1.1).
  void PlayTerrainSound(const Engine::Terrain& terrain, Engine::Vector3 hitPoint);
  void PlaySound(Engine::AudioSource* audioS, const std::shared_ptr<const Engine::AudioClip>& clip,
                 bool randomizePitch, float randomPitchMin, float randomPitchMax);
  /// The painted weights, one per layer in layer order, of the terrain's splat cell
  /// under `worldPos`; points beyond the terrain take the nearest edge cell.
  static std::vector<float> GetTextureMix(const Engine::Terrain& terrain, Engine::Vector3 worldPos);
  /// The layer with the largest weight there; the first of equal weights; 0 when all are 0.
  static int GetTerrainTexture(const Engine::Terrain& terrain, Engine::Vector3 worldPos);

  /// The clip of the last step that made a sound (null before any).
  const std::shared_ptr<const Engine::AudioClip>& LastClip() const { return _lastClip; }

  void VisitFields(Engine::FieldVisitor& v) override {
    v("audioSource", audioSource);
    v("canPlaySound", canPlaySound);
  }

 protected:
  void OnCreate() override;
  /// Counts the lock down in game time (a plain countdown: a timed routine per
  /// step would allocate its frame on every foot contact).
  void OnFrame() override;
  /// A disabled behaviour counts nothing down: leave the next step free.
  void OnDisable() override { canPlaySound = true; }

 private:
  /// Starts the lock after a step: StepLock game seconds, this frame's included.
  void ElapseTime();
  float lockLeft_ = 0;
  /// Plays a uniformly chosen clip of `row`; false when the row has none.
  bool PlayRow(const TextureType& row, float pitchMin, float pitchMax);
  float RandomRange(float min, float max);

  std::minstd_rand _random{0x5eedu};
  std::shared_ptr<const Engine::AudioClip> _lastClip;
};

}  // namespace Brakka
