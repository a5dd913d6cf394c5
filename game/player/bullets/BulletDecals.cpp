/*
 * Turns one bullet hit into decals by comparing the struck material's name with each table row and
 * spawning the templates of the rows that match.
 */
#include "game/player/bullets/BulletDecals.h"

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Quaternion.h"

namespace Brakka {

void BulletDecals::SpawnFor(const Engine::RayHit& hit) const {
  if (!hit.collider || !hit.node) return;
  const Engine::Quaternion rotation = Engine::Quaternion::FromToRotation(Engine::Vector3::Up(), hit.normal);
  const std::string& surface = hit.collider->Material().name;
  Engine::Scene& scene = hit.node->GetScene();
  for (const DecalProperty& row : decalProperties) {
    // A row whose material name is empty matches every surface, since an empty string is found in
    // any name.
    if (surface.find(row.surfacePhysicMaterial.name) == std::string::npos) continue;
    for (const Engine::Ref<Engine::Node>& prefab : row.decalPrefabs) {
      const Engine::Node* original = prefab.Get();
      // Empty or dead template handles are skipped; the rest of the row still spawns.
      if (!original) continue;
      Engine::Node& decal = scene.Spawn(*original, hit.point, rotation, hit.node);
      const Engine::ParticleSystem* effect = decal.GetComponentInChildren<Engine::ParticleSystem>(true);
      decal.RemoveAfter(effect ? effect->duration : destroyTime);
    }
  }
}

}  // namespace Brakka
