/*
 * Turns a foot-contact event of the animation into one sound chosen by the ground below. OnCreate
 * registers the event; each accepted step first starts the lock, then casts a ray down and hands
 * what it struck to the mesh or the terrain path, which reduces it to one texture id. Both paths
 * search the shared table for the first row listing that id and end in PlayRow, which draws a clip
 * and then, through PlaySound, a pitch. OnFrame runs the lock down and frees the next step.
 */
#include "game/player/FootstepSounds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"

namespace Brakka {

namespace {
bool Lists(const TextureType& row, int texture) {
  return std::find(row.textures.begin(), row.textures.end(), texture) != row.textures.end();
}
}  // namespace

void FootstepSounds::OnCreate() {
  if (Engine::Animator* a = GetNode().GetComponent<Engine::Animator>())
    a->RegisterEvent("PlayFootstepSound", this, &FootstepSounds::PlayFootstepSound);
}

void FootstepSounds::PlayFootstepSound() {
  if (!canPlaySound) return;
  ElapseTime();

  const Engine::Node& node = GetNode();
  Engine::RayHit hit;
  // On an upright node the ray starts 1.0 above the origin and is 1.3 long, so it finds ground
  // down to 0.3 below the origin.
  const Engine::Ray probe(node.Position() + node.Up() * ProbeLift, Engine::Vector3::Down());
  if (!Engine::Physics::Raycast(probe, hit, ProbeLength, footstepLayers) || !hit.collider) return;
  const Engine::Node& ground = hit.collider->GetNode();
  if (const auto* mesh = ground.GetComponent<Engine::MeshRenderer>()) PlayMeshSound(*mesh);
  else if (const auto* terrain = ground.GetComponent<Engine::Terrain>()) PlayTerrainSound(*terrain, hit.point);
}

void FootstepSounds::ElapseTime() {
  canPlaySound = false;
  // With frames of 0.1 s the lock starts at 0.15 - 0.1 = 0.05; the next OnFrame takes it to -0.05
  // and the one after that frees the step.
  lockLeft_ = StepLock - GetWorld().Time().gameDelta;
}

void FootstepSounds::OnFrame() {
  if (canPlaySound) return;
  if (lockLeft_ >= 0)
    lockLeft_ -= GetWorld().Time().gameDelta;
  else
    canPlaySound = true;
}

void FootstepSounds::PlayMeshSound(const Engine::MeshRenderer& meshRenderer) {
  if (!footsetpData) return;
  for (const TextureType& row : footsetpData->textureTypes) {
    // An empty row ends the search before its textures are compared, so the rows after it are out
    // of reach.
    if (row.footstepSounds.empty()) return;
    if (Lists(row, meshRenderer.mainTexture)) {
      PlayRow(row, 0.9f, 1.0f);
      return;
    }
  }
}

void FootstepSounds::PlayTerrainSound(const Engine::Terrain& terrain, Engine::Vector3 hitPoint) {
  if (!footsetpData || footsetpData->textureTypes.empty()) return;
  const int layer = GetTerrainTexture(terrain, hitPoint);
  if (layer < 0 || layer >= static_cast<int>(terrain.layerTextures.size())) return;
  const int texture = terrain.layerTextures[static_cast<size_t>(layer)];
  for (const TextureType& row : footsetpData->textureTypes) {
    if (row.footstepSounds.empty()) return;
    if (Lists(row, texture)) {
      PlayRow(row, 0.9f, 1.1f);
      return;
    }
  }
}

std::vector<float> FootstepSounds::GetTextureMix(const Engine::Terrain& terrain, Engine::Vector3 worldPos) {
  int x = 0, z = 0;
  terrain.AlphaCellAt(worldPos, x, z);  // clamped to the map, so the far edge reads its last cell
  std::vector<float> mix(static_cast<size_t>(std::max(0, terrain.layerCount)));
  for (size_t layer = 0; layer < mix.size(); ++layer) mix[layer] = terrain.AlphaWeight(x, z, static_cast<int>(layer));
  return mix;
}

int FootstepSounds::GetTerrainTexture(const Engine::Terrain& terrain, Engine::Vector3 worldPos) {
  const std::vector<float> mix = GetTextureMix(terrain, worldPos);
  int best = 0;
  // Strictly greater keeps the earlier layer on a tie: weights 0.2, 0.4, 0.4 give layer 1.
  for (size_t i = 0; i < mix.size(); ++i)
    if (mix[i] > mix[static_cast<size_t>(best)]) best = static_cast<int>(i);
  return best;
}

bool FootstepSounds::PlayRow(const TextureType& row, float pitchMin, float pitchMax) {
  if (row.footstepSounds.empty()) return false;
  const auto& clip = row.footstepSounds[_random() % row.footstepSounds.size()];
  PlaySound(audioSource.Get(), clip, true, pitchMin, pitchMax);
  return true;
}

float FootstepSounds::RandomRange(float min, float max) {
  using Gen = std::minstd_rand;
  // Subtracting the generator's smallest value lets the unit reach 0 as well as 1; a unit of 0.5
  // between 0.9 and 1.1 gives 1.0.
  const float unit = float(_random() - Gen::min()) / float(Gen::max() - Gen::min());
  return min + (max - min) * unit;
}

void FootstepSounds::PlaySound(Engine::AudioSource* audioS, const std::shared_ptr<const Engine::AudioClip>& clip,
                               bool randomizePitch, float randomPitchMin, float randomPitchMax) {
  _lastClip = clip;
  if (!audioS) return;
  audioS->clip = clip;
  if (randomizePitch) audioS->pitch = RandomRange(randomPitchMin, randomPitchMax);
  audioS->Play();
}

}  // namespace Brakka
