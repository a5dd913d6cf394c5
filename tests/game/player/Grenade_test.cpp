// Hand grenades: taking one, the fuse that runs from the hand on, the throw
// along the view, the predicted arc, and what the blast does at what distance.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/core/Scene.h"
#include "engine/fx/LineRenderer.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/player/grenades/GrenadePouch.h"
#include "game/player/grenades/PlayerGrenade.h"
#include "game/player/grenades/PlayerGrenadeProjectile.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/VehicleRig.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleHP.h"

namespace {

using namespace PlayerTests;
using Engine::Node;
using Engine::Vector3;
using Brakka::AbstractGrenade;
using Brakka::PlayerGrenade;
using Brakka::PlayerGrenadeProjectile;

struct GrenadeScene : PlayerScene {
  Node* Held() const { return player->_currentGrenade.Get(); }
  AbstractGrenade* HeldGrenade() const { return Held() ? Held()->GetComponent<AbstractGrenade>() : nullptr; }
  void Take() { Events::GrenadeStartThrowRequest.Call(); }
  void Release() { Events::GrenadeFinishThrowRequest.Call(); }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
  /// A grenade of the rig's template lying at `at`, exploded there at once.
  void BlastAt(Vector3 at) {
    Node& g = scene.Spawn(*rig.grenadeTemplate, at, Engine::Quaternion::Identity());
    g.SetActive(true);
    g.GetComponent<AbstractGrenade>()->Explode();
  }
};

struct Grenades : testing::Test, GrenadeScene {
  void SetUp() override {
    InputController::Reset();
    Brakka::GameManager::IsGamePaused = false;
    Brakka::GameManager::IsGameFinished = false;
  }
  void TearDown() override { InputController::Reset(); }
  TestSupport::EventJournal journal{{&Events::PlayerStartGrenadeThrow, &Events::PlayerFinishGreandeThrow}};
};

// --- taking and throwing ----------------------------------------------------------------------

TEST_F(Grenades, TakingOneLightsItInTheHandAndReleasingThrowsItAlongTheView) {
  Build();
  Events::AimActivateRequested.Call();
  Frames(1);
  ASSERT_TRUE(player->IsAiming);

  Take();
  EXPECT_TRUE(player->IsThrowingGrenade);
  EXPECT_FALSE(player->IsAiming);
  EXPECT_EQ(journal.names, std::vector<std::string>{"PlayerStartGrenadeThrow"});
  ASSERT_NE(HeldGrenade(), nullptr);
  EXPECT_TRUE(HeldGrenade()->isInHand);
  EXPECT_EQ(Held()->Parent(), rig.rightHand);
  EXPECT_TRUE(Held()->GetComponent<Engine::Rigidbody>()->isKinematic);
  EXPECT_NEAR(HeldGrenade()->currentDelay, 5, 0.02f);  // the first frame's time already off
  EXPECT_EQ(PlayerGrenade::FuseText(HeldGrenade()->currentDelay), "05s");

  // A second grenade waits until this throw is over.
  Node* first = Held();
  Take();
  EXPECT_EQ(Held(), first);

  // Held for a second: it stays put in the hand as the player walks, and the
  // predicted arc runs from the hand to the floor ahead.
  InputController::VerticalMovement = 1;
  Seconds(1);
  InputController::VerticalMovement = 0;
  EXPECT_LT(Vector3::Distance(Held()->Position(), rig.grenadePosition->Position()), 1e-3f);
  const auto arc = rig.grenadeLine->Positions();
  ASSERT_GT(arc.size(), 5u);
  EXPECT_LT(Vector3::Distance(arc.front(), rig.grenadePosition->Position()), 0.2f);
  EXPECT_NEAR(arc.back().y, 0, 0.01f);  // ends on the floor
  EXPECT_GT(arc.back().z - Position().z, 8);

  // Let go: the throw clip releases it 0.35 s in, at the launch velocity.
  Release();
  Frames(1);
  EXPECT_TRUE(HeldGrenade()->isInHand);
  const Vector3 launch = player->GetGreandeVelocity();
  Seconds(0.4f);
  ASSERT_NE(HeldGrenade(), nullptr);
  EXPECT_FALSE(HeldGrenade()->isInHand);
  EXPECT_EQ(Held()->Parent(), nullptr);
  EXPECT_FALSE(Held()->GetComponent<Engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(journal.CountOf("PlayerFinishGreandeThrow"), 1);
  EXPECT_EQ(rig.grenadeLine->PositionCount(), 0);  // the arc is gone
  const Vector3 v = Held()->GetComponent<Engine::Rigidbody>()->Velocity();
  EXPECT_NEAR(v.x, launch.x, 0.1f);
  EXPECT_NEAR(v.z, launch.z, 0.1f);
  EXPECT_LT(v.y, launch.y);  // already slowed by gravity
  Seconds(0.5f);
  EXPECT_FALSE(player->IsThrowingGrenade);  // the clip has ended

  // The launch: ten times the view direction plus 7 m/s up, whatever way the player faces.
  const Vector3 forward = Engine::Camera::Main()->GetNode().Forward();
  EXPECT_LT(Vector3::Distance(launch, forward * 10 + Vector3(0, 7, 0)), 1e-3f);
}

TEST_F(Grenades, TheFuseRunsFromTheHandAndTheThrowDoesNotResetIt) {
  const struct {
    const char* name;
    float releaseAfter;  // seconds after taking it; < 0 never
    bool inHand;         // where it goes off
    bool playerDies;
  } cases[] = {
      {"held past the fuse", -1, true, true},
      {"let go too late: it goes off before the clip's release", 4.8f, true, true},
      {"thrown after a second", 1, false, false},
      {"thrown after four seconds", 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.Build();
    TestSupport::EventJournal released({&Events::PlayerFinishGreandeThrow});
    Events::GrenadeStartThrowRequest.Call();
    Node* g = s.player->_currentGrenade.Get();
    ASSERT_NE(g, nullptr);
    AbstractGrenade& grenade = *g->GetComponent<AbstractGrenade>();
    Engine::Ref<Node> alive(*g);
    bool wasInHand = false;
    float wentOffAt = -1;
    for (int f = 1; f <= 7 * 60 && wentOffAt < 0; ++f) {
      if (c.releaseAfter >= 0 && f == static_cast<int>(std::lround(c.releaseAfter * 60)))
        Events::GrenadeFinishThrowRequest.Call();
      wasInHand = grenade.isInHand;
      if (f % 60 == 0 && f <= 4 * 60) {
        EXPECT_EQ(PlayerGrenade::FuseText(grenade.currentDelay), "0" + std::to_string(5 - f / 60) + "s");
      }
      s.Frames(1);
      if (!alive) wentOffAt = static_cast<float>(f) / 60;
    }
    EXPECT_NEAR(wentOffAt, 5, 0.05f);  // five seconds after it was taken, however it was thrown
    EXPECT_EQ(wasInHand, c.inHand);
    EXPECT_EQ(!s.player->IsAlive, c.playerDies);
    s.Frames(60);
    EXPECT_FALSE(s.player->IsThrowingGrenade);  // the throw always finishes
    EXPECT_EQ(released.CountOf("PlayerFinishGreandeThrow"), c.releaseAfter >= 0 || c.playerDies ? 1 : 0);
  }
}

TEST_F(Grenades, ATakeRequestIsRefusedWhenThePlayerCannotThrow) {
  const struct {
    const char* name;
    std::function<void(PlayerScene&)> before;
  } cases[] = {
      {"dead", [](PlayerScene& s) { s.player->Die(); }},
      {"reloading",
       [](PlayerScene& s) {
         s.player->CurrentWeaponBehaviour()->BulletsInMag = 3;
         Events::ReloadRequested.Call();
       }},
      {"driving", [](PlayerScene& s) { s.player->IsDrivingVehicle = true; }},
      {"no grenade template", [](PlayerScene& s) { s.player->grenadeSettings.GrenadePrefab = nullptr; }},
      {"an empty pouch", [](PlayerScene& s) { s.rig.node->AddComponent<Brakka::GrenadePouch>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.Build();
    TestSupport::EventJournal taken({&Events::PlayerStartGrenadeThrow});
    c.before(s);
    Events::GrenadeStartThrowRequest.Call();
    EXPECT_FALSE(s.player->IsThrowingGrenade);
    EXPECT_FALSE(s.player->_currentGrenade);
    EXPECT_EQ(taken.CountOf("PlayerStartGrenadeThrow"), 0);
  }
}

TEST_F(Grenades, APouchGivesAsManyGrenadesAsItHoldsAndAPickUpFillsIt) {
  Build();
  auto& pouch = rig.node->AddComponent<Brakka::GrenadePouch>([](Brakka::GrenadePouch& p) { p.Count = 1; });
  Node& item = scene.CreateNode("GrenadePickUp");
  item.SetPosition(Position() + Vector3(0, 0.3f, 2));
  item.AddComponent<Engine::SphereCollider>([](Engine::SphereCollider& c) {
    c.radius = 0.5f;
    c.isTrigger = true;
  });
  item.AddComponent<Brakka::GrenadePickUp>([](Brakka::GrenadePickUp& p) { p.amount = 2; });
  Take();
  EXPECT_TRUE(player->IsThrowingGrenade);
  EXPECT_EQ(pouch.Count, 0);
  Release();
  Seconds(1);
  Take();
  EXPECT_FALSE(player->IsThrowingGrenade);  // none left
  InputController::VerticalMovement = 1;    // walk over the item
  Seconds(1);
  InputController::VerticalMovement = 0;
  EXPECT_EQ(pouch.Count, 2);
  EXPECT_FALSE(scene.Find("GrenadePickUp"));
  Seconds(5);  // the first one has gone off far ahead
  Take();
  EXPECT_TRUE(player->IsThrowingGrenade);
  EXPECT_EQ(pouch.Count, 1);
}

// --- the arc ----------------------------------------------------------------------------------

TEST_F(Grenades, ThePredictedArcStopsOnTheFirstSurfaceOrAfterItsLastSample) {
  Build();
  Node& wall = scene.CreateNode("Wall");
  wall.SetPosition({0, 2, 6});
  wall.AddComponent<Engine::BoxCollider>([](Engine::BoxCollider& c) { c.size = {10, 4, 0.5f}; });
  Frames(1);
  std::vector<Vector3> arc;
  const Engine::LayerMask all = Engine::LayerMask::All();
  PlayerGrenadeProjectile::ArcPoints({0, 1.5f, 0}, {0, 7, 10}, -9.81f, all, arc);
  ASSERT_GE(arc.size(), 3u);
  EXPECT_NEAR(arc.back().z, 5.75f, 1e-3f);  // on the wall's near face
  for (size_t i = 1; i + 1 < arc.size(); ++i) {
    const float t = 0.06f * static_cast<float>(i);
    EXPECT_NEAR(arc[i].y, 1.5f + 7 * t - 0.5f * 9.81f * t * t, 1e-4f);
  }
  // Straight up into an empty sky: nothing is met, and the arc stops at its bound.
  PlayerGrenadeProjectile::ArcPoints({50, 1.5f, 50}, {0, 30, 0}, 9.81f, all, arc);
  EXPECT_EQ(static_cast<int>(arc.size()), PlayerGrenadeProjectile::MaxSamples);
}

// --- the blast --------------------------------------------------------------------------------

TEST_F(Grenades, TheBlastKillsEnemiesInsideItsRadiusThePlayerWithinTwoMetresAndExplodesCars) {
  // Each target alone in a scene with the player, the grenade going off at a
  // distance from what the blast can reach of it: a soldier's or zombie's capsule
  // (0.35 m radius: the enemy itself takes the hit there), a car's body, the
  // player's feet.
  enum class Target { Soldier, Zombie, Car, Player };
  const struct {
    const char* name;
    Target target;
    float distance;
    bool hit;
  } cases[] = {
      {"soldier at 4.9 m", Target::Soldier, 4.9f, true}, {"soldier at 5.1 m", Target::Soldier, 5.1f, false},
      {"zombie at 4.9 m", Target::Zombie, 4.9f, true},   {"zombie at 5.1 m", Target::Zombie, 5.1f, false},
      {"car at 4.9 m", Target::Car, 4.9f, true},         {"car at 5.1 m", Target::Car, 5.1f, false},
      {"player at 1.9 m", Target::Player, 1.9f, true},   {"player at 2.1 m", Target::Player, 2.1f, false},
      {"player at 3 m", Target::Player, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GrenadeScene s;
    s.Build();
    const Vector3 at = s.Position() + Vector3(0, 0, 20);
    std::function<bool()> struck;
    Vector3 blast;
    Brakka::SoldierRigOptions so;
    so.position = at;
    Brakka::ZombieRigOptions zo;
    zo.position = at;
    switch (c.target) {
      case Target::Soldier: {
        auto* soldier = Brakka::BuildSoldierRig(s.scene, so).soldier;
        struck = [soldier] { return !soldier->IsAlive(); };
        blast = at + Vector3(0, 1.05f, -(0.35f + c.distance));  // the capsule's near face
        break;
      }
      case Target::Zombie: {
        auto* zombie = Brakka::BuildZombieRig(s.scene, zo).zombie;
        struck = [zombie] { return !zombie->IsAlive(); };
        blast = at + Vector3(0, 1.05f, -(0.35f + c.distance));
        break;
      }
      case Target::Car: {
        Brakka::VehicleRigOptions o;
        o.position = at + Vector3(0, Brakka::VehicleRigRideHeight, 0);
        auto* hp = Brakka::BuildVehicleRig(s.scene, o).hp;
        struck = [hp] { return hp->WasExplode; };
        blast = at + Vector3(0, 0.75f, -(2 + c.distance));  // the front bumper
        break;
      }
      case Target::Player:
        struck = [&s] { return !s.player->IsAlive; };
        blast = s.Position() + Vector3(0, 0.05f, c.distance);
        break;
    }
    ASSERT_TRUE(s.world.GetModule<Engine::NavMesh>().Build(s.scene));
    s.Frames(30);
    s.BlastAt(blast);
    s.Frames(1);
    EXPECT_EQ(struck(), c.hit);
    if (c.target != Target::Player) {
      EXPECT_TRUE(s.player->IsAlive);  // 20 m away
    }
  }
}

TEST_F(Grenades, TheBlastPushesBodiesAwayLessTheFartherTheyAre) {
  Build();
  Engine::Rigidbody* crates[2];
  const float at[2] = {1.5f, 3.5f};
  for (int i = 0; i < 2; ++i) {
    Node& crate = scene.CreateNode("Crate");
    crate.SetPosition({10, 0.5f, at[i]});
    crate.AddComponent<Engine::BoxCollider>();
    crates[i] = &crate.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& r) { r.mass = 10; });
  }
  Frames(30);
  BlastAt({10, 0.5f, 0});
  Frames(1);
  // 1000 N for one 0.02 s step, falling off to nothing at 5 m, on 10 kg.
  EXPECT_NEAR(crates[0]->Velocity().z, 2 * (1 - 1.5f / 5), 0.3f);
  EXPECT_GT(crates[0]->Velocity().z, crates[1]->Velocity().z);
  EXPECT_GT(crates[1]->Velocity().z, 0.1f);
}

}  // namespace
