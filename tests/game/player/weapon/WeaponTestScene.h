#pragma once
// A small world for the gun and bullet tests: a hand node holding a gun with a
// muzzle, inactive bullet templates, walls with named materials, and helpers to
// run frames and find spawned copies. Real physics throughout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/input/InputController.h"
#include "game/player/bullets/BulletDecals.h"
#include "game/player/bullets/EnemyBullet.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace WeaponTest {

using Engine::Node;
using Engine::Vector3;

inline void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class Fixture : public ::testing::Test {
 protected:
  static constexpr float Dt = 1.0f / 60;

  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Engine::PhysicsWorld& physics = world.GetModule<Engine::PhysicsWorld>();

  Fixture() { Brakka::InputController::Reset(); }
  ~Fixture() override { Brakka::InputController::Reset(); }

  Node& Make(const std::string& name, Vector3 position = {}, Node* parent = nullptr) {
    Node& n = scene.CreateNode(name, parent);
    n.SetPosition(position);
    return n;
  }

  /// An inactive bullet template of type T (nothing runs until it is spawned).
  template <class T>
  Node& BulletTemplate(const std::string& name, float speed = 100, float lifeTime = 3,
                       std::shared_ptr<const Brakka::BulletDecals> decals = nullptr) {
    Node& n = Make(name);
    n.SetActive(false);
    n.AddComponent<T>([&](T& b) {
      b.speed = speed;
      b.lifeTime = lifeTime;
      b.decals = std::move(decals);
    });
    return n;
  }

  /// A static box whose collider carries a material of that name.
  Node& Wall(const std::string& name, Vector3 centre, Vector3 size, const std::string& material = "Default") {
    Node& n = Make(name, centre);
    n.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& b) {
      b.size = size;
      b.SetMaterial(Engine::PhysicsMaterial{material});
    });
    return n;
  }

  /// A gun held by "Hand" at (0, 1, 0), its muzzle 0.5 m ahead, firing `bullet`.
  Brakka::PlayerWeapon& Gun(Node* bullet, void (*configure)(Brakka::PlayerWeapon&) = nullptr) {
    Node& hand = Make("Hand", {0, 1, 0});
    Node& gun = Make("Gun", {0, 1, 0}, &hand);
    Node& muzzle = Make("Muzzle", {0, 1, 0.5f}, &gun);
    return gun.AddComponent<Brakka::PlayerWeapon>([&](Brakka::PlayerWeapon& w) {
      w.BulletPrefab = bullet;
      w.BulletPosition = &muzzle;
      if (configure) configure(w);
    });
  }

  void Frames(int n, float dt = Dt) { world.RunFrames(n, dt); }

  /// Root nodes named `name` + "(Clone)" (spawned bullets).
  std::vector<Node*> Clones(const std::string& name) const {
    std::vector<Node*> out;
    for (Node* r : scene.Roots())
      if (r->name == name + "(Clone)") out.push_back(r);
    return out;
  }
};

}  // namespace WeaponTest
