// The soldier's attack (aim, fire, strafe), damage, death and the player's death.
#include "EnemyTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/framework/Events.h"
#include "game/player/bullets/PlayerBullet.h"

using namespace EnemyTest;
using Vessik::Core::Events;

namespace {
// Puts soldiers through attacks, damage, death, ragdoll, route loading, spawning and settings
// validation, and reads the resulting state directly. A scene test builds the player, walls and
// soldiers, adjusts a soldier in its configure callback, and calls Start to build the navigation
// mesh and run the first frame. It then steps time or calls a hit method itself. Attack scenes put
// the player inside the 8 m inner radius, while most damage scenes keep the player 30 m away
// behind a wall so that no fight interferes. Validation cases run no frames, because the values
// are corrected while the component is being added.
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

// Active roots only: a gun's spent bullets wait inactive in its pool.
int CountNodes(const Scene& scene, std::string_view name) {
  int n = 0;
  // The comparison yields a bool that is added as 0 or 1.
  for (Node* r : scene.Roots()) n += r->name == name && r->ActiveSelf();
  return n;
}

// Counts one kind of soldier event.
struct SoldierEventCount {
  // Subscribes this object's address, and the destructor removes the same listener. The events it
  // is used on outlive the test, so a counter left subscribed would be called after it is gone.
  explicit SoldierEventCount(Vessik::Core::Event<EnemyBehaviour*>& e) : event(e) {
    event += Vessik::Core::Event<EnemyBehaviour*>::Listener::Of<&SoldierEventCount::On>(this);
  }
  ~SoldierEventCount() { event -= Vessik::Core::Event<EnemyBehaviour*>::Listener::Of<&SoldierEventCount::On>(this); }
  void On(EnemyBehaviour* e) {
    ++count;
    last = e;
  }
  Vessik::Core::Event<EnemyBehaviour*>& event;
  int count = 0;
  EnemyBehaviour* last = nullptr;
};

struct Counter {
  int count = 0;
  void On() { ++count; }
};

class SoldierCombat : public EnemyScene {
 protected:
  /// An inactive player bullet carrying `damage`, for calling the damage paths directly.
  PlayerBullet& Bullet(float damage, Vector3 at = {0, 1.5f, 0}) {
    Node& n = scene.CreateNode("TestBullet");
    // Deactivated before the bullet component is added, so the bullet never flies by itself. The
    // damage path takes the amount and the hit position from it.
    n.SetActive(false);
    n.SetPosition(at);
    return n.AddComponent<PlayerBullet>([&](PlayerBullet& b) { b.damage = damage; });
  }
};

// After each shot the aim follows the player for ShootFrequency - TimeBeforeShot,
// then holds the last point until the next shot, which goes to the held point.
TEST_F(SoldierCombat, AttackAimsFollowsThenHoldsAndFires) {
  PlayerBehaviour& player = AddPlayer({0, 0, 5});
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) {
    // With these values the aim follows for 0.5 - 0.2 = 0.3 s after a shot and then holds for 0.2
    // s. The waits below are chosen to land inside those two windows.
    e.WeaponSettings.Weapon->ShootFrequency = 0.5f;
    e.WeaponSettings.TimeBeforeShot = 0.2f;
  });
  Start();
  // Start has already run one frame; by the end of this second one the soldier must be attacking
  // and have fired.
  Frames(1);
  auto* attack = s.soldier->attackState.get();
  ASSERT_EQ(s.soldier->currentState, attack);
  EXPECT_TRUE(s.soldier->updateSpineIK);
  EXPECT_TRUE(s.agent->isStopped);
  ASSERT_EQ(CountNodes(scene, "EnemyBullet(Clone)"), 1) << "the first shot leaves at once";
  EXPECT_NEAR(Vector3::Distance(attack->lastShootPoint, Vector3(0, 1.5f, 5)), 0, 0.05f);
  EXPECT_EQ(s.soldier->spineIKLookAt, attack->lastShootPoint);
  const Vector3 toPoint = (attack->lastShootPoint - s.spine->Position()).Normalized();
  EXPECT_GT(Vector3::Dot(s.spine->Forward(), toPoint), 0.999f) << "the spine aims after the frame";

  Seconds(0.2f);
  EXPECT_TRUE(attack->canLookAtPlayer);
  Seconds(0.15f);  // 0.35 s after the shot: past 0.5 - 0.2
  EXPECT_FALSE(attack->canLookAtPlayer);
  const Vector3 held = attack->lastShootPoint;
  player.IsCrouching = true;  // the aim would drop to the crouch offset if it followed
  PlacePlayer({1, 0, 5});
  // Three frames bring the time to about 0.4 s after the first shot, still short of the next one
  // at 0.5 s, so the point must not have moved although the player has.
  Frames(3);
  EXPECT_EQ(attack->lastShootPoint, held);
  // The first bullet may have hit already and gone back to its pool, where CountNodes no longer
  // sees it. Lost health then stands in for it as 1, so the sum reaches 2 when the second bullet
  // appears in either case.
  ASSERT_TRUE(RunUntil([&] { return CountNodes(scene, "EnemyBullet(Clone)") + (player.hp < 100) >= 2; }, 0.3f));
  // The second shot went to the held point; from then on the aim follows the crouched player.
  Frames(2);
  // The standing aim was at height 1.5 and x = 0. Height 1.0 shows the crouch offset and x = 1 the
  // new position, so both changes made during the hold are picked up after the shot.
  EXPECT_NEAR(attack->lastShootPoint.y, 1.0f, 0.05f);
  EXPECT_NEAR(attack->lastShootPoint.x, 1.0f, 0.05f);
}

TEST_F(SoldierCombat, EnemyBulletsHurtThePlayer) {
  PlayerBehaviour& player = AddPlayer({0, 0, 5});
  AddSoldier({0, 0, 0});
  Start();
  Seconds(1);
  EXPECT_LT(player.hp, 100);
}

// The strafing kind steps left first, flips every strafeTime, and never aims its spine.
TEST_F(SoldierCombat, StrafeAttackStepsLeftThenRight) {
  AddPlayer({0, 0, 6});
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.AI_Behaviour.AttackMotion = AttackMotion::Strafe; });
  Start();
  // attackState is held through a base type, and AttackMotion selects the concrete state, so the
  // cast also proves that the strafing kind was created.
  auto* strafe = dynamic_cast<EnemyBehaviour::StrafeAttackState*>(s.soldier->attackState.get());
  ASSERT_NE(strafe, nullptr);
  Frames(1);
  ASSERT_EQ(s.soldier->currentState, strafe);
  EXPECT_FALSE(s.soldier->updateSpineIK);
  const float x0 = s.node->Position().x;
  // The two samples, at about 0.6 s and 1.4 s, must fall in the first and second leg of the
  // strafe. A different strafeTime needs different waits here.
  Seconds(0.6f);
  EXPECT_EQ(strafe->moveDirection, -1);
  const float x1 = s.node->Position().x;
  EXPECT_LT(x1, x0 - 1.0f) << "left first";
  EXPECT_LT(s.animator->GetFloat("Strafe"), -0.9f);
  Seconds(0.8f);
  EXPECT_EQ(strafe->moveDirection, 1);
  // x1 was taken before the flip, so the soldier went on further left after it. It has to win that
  // distance back and another 0.5 m.
  EXPECT_GT(s.node->Position().x, x1 + 0.5f);
  EXPECT_TRUE(s.soldier->ContainsSequence("at"));

  // The strafe runs as a sequence tagged "at". Leaving the state has to stop it, or it would keep
  // running while the soldier is idle.
  s.soldier->ChangeState(s.soldier->idleState.get());
  EXPECT_FALSE(s.soldier->ContainsSequence("at"));
}

// One way of hurting a soldier and whether it must die of it. The action gets a soldier at full
// health, the player, and a bullet worth 10 damage, and may change any of them first.
struct DeathCase {
  const char* name;
  std::function<void(EnemyBehaviour&, PlayerBehaviour&, PlayerBullet&)> act;
  bool dies;
};

class SoldierDeathTest : public SoldierCombat, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(SoldierDeathTest, WhatKills) {
  PlayerBehaviour& player = AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0});
  PlayerBullet& bullet = Bullet(10);
  Start();
  GetParam().act(*s.soldier, player, bullet);
  EXPECT_EQ(!s.soldier->IsAlive(), GetParam().dies);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoldierDeathTest,
    ::testing::Values(
        DeathCase{"BulletToExactlyZero",
                  [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet& b) {
                    // The second argument of OnBulletHit multiplies the bullet's damage: 10 - 10 *
                    // 1 leaves exactly 0, which counts as dead. The next case takes 10 * 2 from
                    // full health and leaves the soldier alive.
                    e.hp = 10;
                    e.OnBulletHit(&b, 1);
                  },
                  true},
        DeathCase{"BulletLeavingHealth",
                  [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet& b) { e.OnBulletHit(&b, 2); }, false},
        DeathCase{"SetHPZeroAlone", [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet&) { e.SetHP(0); }, false},
        DeathCase{"SetHPZeroThenAGrazingHit",
                  [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet& b) {
                    // SetHP only stores the value, so the soldier is still alive at 0. The hit
                    // that follows does 10 * 0 = 0 damage, yet it runs the death check and finds
                    // no health left.
                    e.SetHP(0);
                    e.OnBulletHit(&b, 0);
                  },
                  true},
        DeathCase{"GrenadeAtFullHealth",
                  [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet&) { e.OnGrenadeHit(nullptr); }, true},
        DeathCase{"VehicleWhileWalking",
                  [](EnemyBehaviour& e, PlayerBehaviour&, PlayerBullet&) { e.OnVehicleCollision(); }, false},
        DeathCase{"VehicleWhileDriving",
                  [](EnemyBehaviour& e, PlayerBehaviour& p, PlayerBullet&) {
                    // A vehicle collision kills only while the player is driving, so the flag has
                    // to be set before the call.
                    p.IsDrivingVehicle = true;
                    e.OnVehicleCollision();
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierCombat, DeathPlaysOutInOrderAndRemovesTheSoldierLater) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.DeathSettings.EnemyDieTime = 2; });
  Start();
  SoldierEventCount killed(Events::EnemyKilled);
  Counter died;
  s.soldier->onDied += Vessik::Core::Event<>::Listener::Of<&Counter::On>(&died);
  // Taken while the item still hangs under the soldier. Death detaches it into a root node at the
  // same world position, so it is not removed along with the soldier.
  const Vector3 itemWorld = s.item->Position();

  s.soldier->OnGrenadeHit(nullptr);
  EXPECT_FALSE(s.soldier->IsAlive());
  EXPECT_FALSE(s.controller->IsEnabled());
  EXPECT_FALSE(s.agent->IsEnabled());
  // No frame has run since the kill, so these checks show that death acts within the call itself,
  // with the trigger still waiting for the animator.
  EXPECT_TRUE(s.animator->IsTriggerSet("Die"));
  EXPECT_TRUE(s.item->ActiveSelf());
  EXPECT_EQ(s.item->Parent(), nullptr);
  EXPECT_NEAR(Vector3::Distance(s.item->Position(), itemWorld), 0, 1e-4f);
  EXPECT_EQ(died.count, 1);
  EXPECT_EQ(killed.count, 1);
  EXPECT_EQ(killed.last, s.soldier);
  EXPECT_FALSE(s.healthBarHolder->ActiveSelf()) << "the bar hides at death";

  s.soldier->OnGrenadeHit(nullptr);  // death is final and happens once
  EXPECT_EQ(killed.count, 1);

  // A Ref turns empty once its node is removed, whereas the raw pointer in the rig would dangle.
  // With EnemyDieTime at 2, the node must exist at 1.5 s and be gone at 2.5 s.
  Ref<Node> soldierNode(s.node);
  Seconds(1.5f);
  EXPECT_TRUE(soldierNode);
  Seconds(1);
  EXPECT_FALSE(soldierNode) << "removed EnemyDieTime after death";
}

TEST_F(SoldierCombat, RagdollHandsTheLimbsToPhysics) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.DeathSettings.IsRagdolled = true; });
  Start();
  auto* head = s.head->GetComponent<Rigidbody>();
  EXPECT_TRUE(head->isKinematic) << "kinematic while alive";
  const float headY = s.head->Position().y;
  s.soldier->OnGrenadeHit(nullptr);
  // The animator has to be off, or it would go on posing the limbs that physics now moves. For the
  // same reason the "Die" animation is not triggered.
  EXPECT_FALSE(s.animator->IsEnabled());
  EXPECT_FALSE(head->isKinematic);
  EXPECT_FALSE(s.body->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(s.animator->IsTriggerSet("Die"));
  Seconds(1);
  EXPECT_LT(s.head->Position().y, headY - 0.5f) << "the head falls";
}

TEST_F(SoldierCombat, ARagdolledSoldierFallsAsOneBodyAndComesToRestOnTheFloor) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.DeathSettings.IsRagdolled = true; });
  Start();
  Node* thigh = s.node->FindDescendant("LeftThigh");
  Node* shin = s.node->FindDescendant("LeftShin");
  Node* head = s.node->FindDescendant("HeadBone");
  Node* hips = s.node->FindDescendant("Hips");
  ASSERT_TRUE(thigh && shin && head && hips);
  const float thighLength = Vector3::Distance(thigh->Position(), shin->Position());
  // The joints are created at death, which is why they are collected only after the grenade below.
  EXPECT_TRUE(s.node->GetComponentsInChildren<Joint>().empty()) << "no ragdoll while alive";

  s.soldier->OnGrenadeHit(nullptr);
  const std::vector<Joint*> joints = s.node->GetComponentsInChildren<Joint>();
  EXPECT_EQ(joints.size(), 10u) << "waist, neck, shoulders, elbows, hips, knees";
  // 240 frames make 4 s, enough to fall and settle. The knee is checked after each one because a
  // joint that tears apart briefly could look whole again at the end.
  for (int frame = 0; frame < 240; ++frame) {
    Seconds(1.0f / 60);
    ASSERT_NEAR(Vector3::Distance(thigh->Position(), shin->Position()), thighLength, 0.08f)
        << "the knee stays joined, frame " << frame;
  }
  // Lying still, a limb that carries the body's weight rests a little past its
  // limit (the solver's give), never bent the wrong way.
  for (const Joint* j : joints) {
    // Hinges have separate lower and upper limits. The other joints have one limit for swing and a
    // twist limit that applies in both directions, hence the absolute value.
    if (j->kind == JointKind::Hinge) {
      EXPECT_GT(j->HingeAngle(), j->lowerLimit - 16) << j->GetNode().name;
      EXPECT_LT(j->HingeAngle(), j->upperLimit + 16) << j->GetNode().name;
    } else {
      EXPECT_LT(j->SwingAngle(), j->swingLimit + 16) << j->GetNode().name;
      EXPECT_LT(std::fabs(j->TwistAngle()), j->twistLimit + 16) << j->GetNode().name;
    }
  }
  EXPECT_LT(head->Position().y, 0.5f) << "down on the floor";
  EXPECT_LT(hips->Position().y, 0.5f);
  for (Rigidbody* part : s.node->GetComponentsInChildren<Rigidbody>()) {
    // Ten joints link eleven bodies, and the hips are the root without a joint of their own, so
    // they are named separately. Rigidbodies outside the ragdoll are skipped.
    if (part->GetNode().GetComponent<Joint>() || &part->GetNode() == hips) {
      EXPECT_LT(part->Velocity().Magnitude(), 0.15f) << part->GetNode().name << " has come to rest";
    }
  }
}

TEST_F(SoldierCombat, BulletDamageBloodAndNothingOnceDead) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0});
  Start();
  Counter changed;
  s.soldier->onHpChanged += Vessik::Core::Event<>::Listener::Of<&Counter::On>(&changed);
  auto* blood = s.blood->GetComponent<ParticleSystem>();

  // 30 * 1.5 = 45 damage takes the health from 100 to 55. The blood effect moves to the bullet's
  // position.
  s.soldier->OnBulletHit(&Bullet(30, {0.1f, 1.4f, 0.2f}), 1.5f);
  EXPECT_FLOAT_EQ(s.soldier->hp, 55);
  EXPECT_EQ(changed.count, 1);
  EXPECT_TRUE(blood->IsEmitting());
  EXPECT_NEAR(Vector3::Distance(s.blood->Position(), {0.1f, 1.4f, 0.2f}), 0, 1e-4f);

  s.soldier->OnGrenadeHit(nullptr);
  // Blood from the first hit may still be flowing, so it is stopped by hand. Emission seen
  // afterwards could only come from the hit on the dead soldier.
  blood->Stop();
  s.soldier->OnBulletHit(&Bullet(30), 1);
  EXPECT_FLOAT_EQ(s.soldier->hp, 55);
  EXPECT_EQ(changed.count, 1);
  EXPECT_FALSE(blood->IsEmitting());
}

// The player's death freezes every living enemy in place; they can still be killed.
TEST_F(SoldierCombat, PlayersDeathFreezesEveryEnemy) {
  PlayerBehaviour& player = AddPlayer({0, 0, 6});
  SoldierRig attacker = AddSoldier({0, 0, 0});
  SoldierRig strafer = AddSoldier({3, 0, 0}, {}, [](EnemyBehaviour& e) { e.AI_Behaviour.AttackMotion = AttackMotion::Strafe; });
  // A single waypoint under its own feet with a 5 s wait keeps this soldier in the patrol sequence
  // throughout the setup. The player is about 32.8 m away, past the 30 m detection limit.
  SoldierRig patroller = AddSoldier({-20, 0, -20}, {{-20, 0, -20}}, {}, 5);
  Wall({-20, 1.5f, -17}, {6, 3, 0.5f});
  ZombieRig zombie = AddZombie({10, 0, -20});
  Start();
  Frames(2);
  ASSERT_STREQ(attacker.soldier->CurrentStateName(), "Attack");
  ASSERT_STREQ(strafer.soldier->CurrentStateName(), "StrafeAttack");
  ASSERT_TRUE(patroller.soldier->ContainsSequence("patrol"));
  ASSERT_STREQ(zombie.zombie->CurrentStateName(), "Chase");

  // Takes the full 100 health at once. No frame runs before the checks below, so the enemies must
  // react to the death itself and not on their next update.
  player.AddDeltaHP(-100);
  ASSERT_FALSE(player.IsAlive);
  for (EnemyBehaviour* e : {attacker.soldier, strafer.soldier, patroller.soldier}) {
    EXPECT_STREQ(e->CurrentStateName(), "PlayerDied");
    EXPECT_FALSE(e->updateSpineIK);
    EXPECT_TRUE(e->navmeshAgent->isStopped);
  }
  EXPECT_FALSE(strafer.soldier->ContainsSequence("at"));
  EXPECT_FALSE(patroller.soldier->ContainsSequence("patrol"));
  EXPECT_STREQ(zombie.zombie->CurrentStateName(), "PlayerDied");
  EXPECT_FALSE(zombie.animator->GetBool("Run"));
  EXPECT_FALSE(zombie.animator->GetBool("Walk"));
  EXPECT_FALSE(zombie.animator->GetBool("Attack"));

  // Position and animator values are compared after a second of play, which shows that nothing
  // left running still moves the strafer.
  const Vector3 at = strafer.node->Position();
  Seconds(1);
  EXPECT_LE(Flat(strafer.node->Position(), at), 0.01f);
  EXPECT_FLOAT_EQ(attacker.animator->GetFloat("Forward"), 0);
  EXPECT_FLOAT_EQ(strafer.animator->GetFloat("Strafe"), 0);

  attacker.soldier->OnGrenadeHit(nullptr);
  EXPECT_STREQ(attacker.soldier->CurrentStateName(), "Death");
}

TEST_F(SoldierCombat, OnLoadReplacesTheRouteAndLogsEachIndex) {
  AddPlayer({0, 0, -30}, 180);
  SoldierRig s = AddSoldier({0, 0, 0}, {{0, 0, 4}});
  Start();
  s.soldier->patrolState->destinationIndex = 0;
  Node& a = scene.CreateNode("A");
  Node& gone = scene.CreateNode("Gone");
  Ref<Node> goneRef(gone);
  gone.RemoveNow();
  // One live node, one already removed and one reference that was never set: the last two are the
  // bad entries OnLoad has to survive.
  std::vector<Ref<Node>> points{Ref<Node>(a), goneRef, Ref<Node>()};
  LogCapture log;
  s.soldier->OnLoad(points);
  // Bad entries keep their slot with an empty destination, so indices still match the loaded list.
  // Each of the two logs an error, while the index line appears for all three.
  ASSERT_EQ(s.soldier->PatrollingSettings.Waypoints.size(), 3u);
  EXPECT_EQ(s.soldier->PatrollingSettings.Waypoints[0].Destination.Get(), &a);
  EXPECT_FALSE(s.soldier->PatrollingSettings.Waypoints[1].Destination);
  EXPECT_EQ(s.soldier->PatrollingSettings.Waypoints[2].WaitTime, 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Exception : "), 2);
  for (const char* line : {"i : 0", "i : 1", "i : 2"}) EXPECT_EQ(log.Count(LogLevel::Info, line), 1) << line;
  EXPECT_STREQ(s.soldier->CurrentStateName(), "Patrol");
}

// Input settings, the values expected after correction, and the error messages in the order they
// must be logged.
struct ValidateCase {
  const char* name;
  float timeBeforeShot, inner, outer, max;
  bool withWeapon;  // ShootFrequency 0.14
  float wantTimeBeforeShot, wantInner, wantOuter, wantMax;
  std::vector<std::string> messages;
};

// These texts are compared whole, so any change of wording in the component has to be repeated
// here.
const char* const kTbs =
    "TimeBeforeShot has to be more or equal 0 and less than EnemyWeapon.shootFrequency. It is a delay that used to "
    "stop Enemy from tracking player before shoot.";
const char* const kInner0 = "InnerAttackRadius must be more than 0.";
const char* const kOuter0 = "OuterAttackRadius must be more than 0.";
const char* const kOrder = "InnerAttackRadius must be less than OuterAttackRadius.";
const char* const kMax = "MaxPlayerDetectionRadius must be more than InnerAttackRadius and OuterAttackRadius.";

class SoldierValidateTest : public EnemyScene, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(SoldierValidateTest, CorrectsAndSays) {
  const ValidateCase& c = GetParam();
  Node& gun = scene.CreateNode("Gun");
  EnemyWeapon& weapon = gun.AddComponent<EnemyWeapon>();
  // Capture must begin before the soldier is added, because the corrections and their messages
  // happen inside AddComponent, after the lambda has set the values.
  LogCapture log;
  EnemyBehaviour& e = scene.CreateNode("Soldier").AddComponent<EnemyBehaviour>([&](EnemyBehaviour& s) {
    s.WeaponSettings.TimeBeforeShot = c.timeBeforeShot;
    if (c.withWeapon) s.WeaponSettings.Weapon = &weapon;
    s.InnerAttackRadius = c.inner;
    s.OuterAttackRadius = c.outer;
    s.MaxPlayerDetectionRadius = c.max;
  });
  EXPECT_FLOAT_EQ(e.WeaponSettings.TimeBeforeShot, c.wantTimeBeforeShot);
  EXPECT_FLOAT_EQ(e.InnerAttackRadius, c.wantInner);
  EXPECT_FLOAT_EQ(e.OuterAttackRadius, c.wantOuter);
  EXPECT_FLOAT_EQ(e.MaxPlayerDetectionRadius, c.wantMax);
  std::vector<std::string> got;
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Error) got.push_back(l.text);
  EXPECT_EQ(got, c.messages);
}

// Checks run in order, each on the values left by the one before. In AllAtOnce, radii 50, 45 and
// 10 become 45, 45.1 and 45.2: inner drops to outer, outer goes 0.1 above inner, and max 0.1 above
// outer. In NegativeBoth, raising both radii to 0 makes them equal, so the order message follows
// as well. Without a weapon TimeBeforeShot has no upper bound.
INSTANTIATE_TEST_SUITE_P(
    Table, SoldierValidateTest,
    ::testing::Values(ValidateCase{"Defaults", 0.1f, 35, 40, 150, true, 0.1f, 35, 40, 150, {}},
                      ValidateCase{"NegativeTimeBeforeShot", -1, 35, 40, 150, true, 0, 35, 40, 150, {kTbs}},
                      ValidateCase{"TimeBeforeShotAboveFrequency", 0.5f, 35, 40, 150, true, 0.14f, 35, 40, 150, {kTbs}},
                      ValidateCase{"TimeBeforeShotEqualFrequency", 0.14f, 35, 40, 150, true, 0.14f, 35, 40, 150, {}},
                      ValidateCase{"NoWeaponNoUpperBound", 0.5f, 35, 40, 150, false, 0.5f, 35, 40, 150, {}},
                      ValidateCase{"NegativeInner", 0.1f, -1, 40, 150, true, 0.1f, 0, 40, 150, {kInner0}},
                      ValidateCase{"NegativeBoth", 0.1f, -1, -2, 150, true, 0.1f, 0, 0.1f, 150, {kInner0, kOuter0, kOrder}},
                      ValidateCase{"InnerNotBelowOuter", 0.1f, 40, 40, 150, true, 0.1f, 40, 40.1f, 150, {kOrder}},
                      ValidateCase{"MaxTooSmall", 0.1f, 35, 40, 40, true, 0.1f, 35, 40, 40.1f, {kMax}},
                      ValidateCase{"AllAtOnce", -1, 50, 45, 10, true, 0, 45, 45.1f, 45.2f, {kTbs, kOrder, kMax}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Waves spawn soldiers from an inactive template: the copy's references point
// into the copy, and it runs a state machine of its own.
TEST_F(SoldierCombat, ASpawnedTemplateSoldierIsWholeAndIndependent) {
  AddPlayer({0, 0, 5});
  SoldierRig t = AddSoldier({0, 0, -40});
  // Switched off before the first frame, so the template never enters a state and its copy has to
  // start from scratch.
  t.node->SetActive(false);
  Start();
  Node& copy = scene.Spawn(*t.node, Vector3{0, 0, 0}, Quaternion::Identity());
  auto* e = copy.GetComponent<EnemyBehaviour>();
  ASSERT_NE(e, nullptr);
  // These four references were set on the template. Had the copy kept them unchanged, it would
  // see, shoot, drop items and bleed through the template's nodes.
  EXPECT_TRUE(e->VisionSettings.VisionPosition->IsChildOf(copy));
  EXPECT_TRUE(e->WeaponSettings.Weapon->GetNode().IsChildOf(copy));
  EXPECT_TRUE(e->DeathSettings.Items[0]->IsChildOf(copy));
  EXPECT_TRUE(e->BloodEffect->GetNode().IsChildOf(copy));
  Frames(2);
  EXPECT_STREQ(e->CurrentStateName(), "Attack");
  EXPECT_STREQ(t.soldier->CurrentStateName(), "None") << "the template never runs";
  EXPECT_EQ(e->navmeshAgent.Get(), copy.GetComponent<NavAgent>());
}

}  // namespace

namespace {

// Gravity pulls an airborne soldier down by (g - v) * dt per frame: the vertical
// velocity is subtracted, so the fall stays slow; a grounded one is left alone.
TEST_F(SoldierCombat, GravityPullsOnlyWhileAirborne) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig air = AddSoldier({0, 1, 0});
  SoldierRig ground = AddSoldier({5, 0, 0});
  // With the navigation agents off, they cannot hold the soldiers to the mesh, and the height
  // comes from the soldier's own gravity step.
  air.agent->SetEnabled(false);
  ground.agent->SetEnabled(false);
  Start();
  const float y0 = air.node->Position().y;
  const float g0 = ground.node->Position().y;
  Seconds(1);
  const float fell = y0 - air.node->Position().y;
  EXPECT_GT(fell, 0.01f);
  // A free fall would cover the 1 m to the floor in under half a second. Less than 0.3 m after a
  // full second means the soldier is still in the air.
  EXPECT_LT(fell, 0.3f) << "far slower than a free fall";
  EXPECT_NEAR(ground.node->Position().y, g0, 0.1f);
}

}  // namespace
