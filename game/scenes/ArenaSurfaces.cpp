#include "game/scenes/ArenaSurfaces.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/FootstepSurfaces.h"

namespace Brakka::Scenes {

using Engine::Node;

void PaintArenaSurfaces(Engine::Scene& scene) {
  auto paint = [&](const char* name, int texture) {
    if (Node* n = scene.Find(name))
      if (auto* mesh = n->GetComponent<Engine::MeshRenderer>()) mesh->mainTexture = texture;
  };
  // The invisible test floor would stand between the feet and the grass they see.
  if (Node* ground = scene.Find("Ground"); ground && !ground->GetComponent<Engine::Collider>()) {
    const Engine::Vector3 size = ground->LocalScale();
    ground->SetPosition({0, -0.5f, 0});  // the top stays at 0, the slab is a metre thick
    ground->SetLocalScale({size.x, 1, size.z});
    ground->AddComponent<Engine::BoxCollider>();
    if (Node* floor = scene.Find("Floor")) floor->SetActive(false);
  }
  paint("Ground", SurfaceTextures::Grass);
  for (const char* concrete : {"Wall North", "Wall South", "Wall East", "Wall West", "Cover A", "Cover B"})
    paint(concrete, SurfaceTextures::Concrete);
  paint("Platform", SurfaceTextures::Metal);
  paint("Barrel", SurfaceTextures::Metal);
  paint("Ramp", SurfaceTextures::Wood);
  for (const char* crate : {"Crate 1", "Crate 2", "Crate 3", "Crate 4"}) paint(crate, SurfaceTextures::Wood);
}

}  // namespace Brakka::Scenes
