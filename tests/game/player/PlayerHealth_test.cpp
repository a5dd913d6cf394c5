/*
 * Checks how the player loses health, what is announced and in which order, and what death shuts
 * down, and ends with the range checks on edited settings. Damage is applied by calling the
 * player's methods directly, so no bullet flight, zombie attack or explosion has to be simulated.
 * Journals record the order of the announcements, and small local listeners catch the object
 * passed with a hit. Dying is final for a player, so the looped tests build a fresh scene for each
 * case.
 */
#include <array>
#include <string>
#include <vector>

#include "game/enemies/ZombieBehaviour.h"
#include "game/player/bullets/EnemyBullet.h"
#include "tests/game/player/PlayerFixture.h"

namespace PlayerTests {
namespace {

using Engine::Vector3;
using Strings = std::vector<std::string>;

struct Health : PlayerFixture {
  // Aim events are recorded next to the health events so that the death test can check their order
  // in one list.
  TestSupport::EventJournal journal{{&Events::PlayerChangedHP, &Events::PlayerDied, &Events::PlayerAimDeactivated}};
  void Build(const std::function<void(Brakka::PlayerRigOptions&)>& edit = {}) {
    PlayerFixture::Build(edit);
    journal.names.clear();
  }
};

TEST_F(Health, HealthChangesAreClampedAndAlwaysAnnounced) {
  struct Case {
    float start, delta, after;
    bool dies;
  } cases[] = {
      {100, 10, 100, false},  // healing at full health
      {40, -15, 25, false},
      {30, -30, 0, true},     // exactly to 0
      {10, -50, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
    PlayerScene s;
    s.Build();
    // Created after Build, so it starts empty and needs no clearing.
    TestSupport::EventJournal events{{&Events::PlayerChangedHP, &Events::PlayerDied}};
    // Writing the field directly raises no event, so the journal holds just what AddDeltaHP
    // announces.
    s.player->hp = c.start;
    s.player->AddDeltaHP(c.delta);
    EXPECT_EQ(s.player->hp, c.after);
    EXPECT_EQ(s.player->IsAlive, !c.dies);
    // The health change is heard before the death. With 10 hp and a change of -50 the sum is -40,
    // stored as 0, and both events follow.
    EXPECT_EQ(events.names, (c.dies ? Strings{"PlayerChangedHP", "PlayerDied"} : Strings{"PlayerChangedHP"}));
  }
}

TEST_F(Health, DamageAfterDeathOnlyClampsAndAnnounces) {
  Build();
  player->DecreaseHP(100);
  ASSERT_FALSE(player->IsAlive);
  player->DecreaseHP(20);
  // A negative increase acts as damage: 0 - 5 is clamped back to 0. It is still announced, which
  // gives the third PlayerChangedHP, while PlayerDied stays at one.
  player->IncreaseHP(-5);
  EXPECT_EQ(player->hp, 0);
  EXPECT_EQ(journal.names, (Strings{"PlayerChangedHP", "PlayerDied", "PlayerChangedHP", "PlayerChangedHP"}));
}

TEST_F(Health, AnEnemyBulletHurtsByItsDamageAndIsAnnouncedWithTheBullet) {
  Build();
  Engine::Node& node = scene.CreateNode("EnemyBullet");
  // The node stays inactive because the test needs the bullet as a carrier of its damage value,
  // not as something that flies.
  node.SetActive(false);
  Brakka::EnemyBullet& bullet = node.AddComponent<Brakka::EnemyBullet>([](Brakka::EnemyBullet& b) { b.damage = 30; });
  std::vector<Brakka::EnemyBullet*> hits;
  struct Tap {
    std::vector<Brakka::EnemyBullet*>* out;
    void Record(Brakka::EnemyBullet* b) { out->push_back(b); }
  } tap{&hits};
  using Listener = Vessik::Core::Event<Brakka::EnemyBullet*>::Listener;
  Events::PlayerBulletHit += Listener::Of<&Tap::Record>(&tap);
  player->OnBulletHit(bullet);
  // Removed right after the hit, since the static event would otherwise keep pointing at the local
  // tap once the test returns.
  Events::PlayerBulletHit -= Listener::Of<&Tap::Record>(&tap);
  EXPECT_EQ(player->hp, 70);
  EXPECT_EQ(hits, std::vector<Brakka::EnemyBullet*>{&bullet});
  EXPECT_EQ(rig.audio->clip, player->sounds.HitSound);
}

TEST_F(Health, AZombieStrikeHurtsByTheZombiesDamageAndIsAnnouncedWithTheZombie) {
  Build();
  Engine::Node& node = scene.CreateNode("Zombie");
  node.SetActive(false);  // only its damage matters here
  Brakka::ZombieBehaviour& zombie =
      node.AddComponent<Brakka::ZombieBehaviour>([](Brakka::ZombieBehaviour& z) { z.damage = 12; });
  std::vector<Brakka::ZombieBehaviour*> hits;
  struct Tap {
    std::vector<Brakka::ZombieBehaviour*>* out;
    void Record(Brakka::ZombieBehaviour* z) { out->push_back(z); }
  } tap{&hits};
  using Listener = Vessik::Core::Event<Brakka::ZombieBehaviour*>::Listener;
  Events::PlayerZombieHit += Listener::Of<&Tap::Record>(&tap);
  // The hit takes the zombie's damage of 12 from 100 and leaves 88, so PlayerDied must not show up
  // in the journal.
  player->OnZombieHit(&zombie);
  Events::PlayerZombieHit -= Listener::Of<&Tap::Record>(&tap);
  EXPECT_EQ(player->hp, 88);
  EXPECT_EQ(hits, std::vector<Brakka::ZombieBehaviour*>{&zombie});
  EXPECT_EQ(journal.names, Strings{"PlayerChangedHP"});
}

TEST_F(Health, AGrenadeKillsOnlyWithinTwoMetres) {
  for (float distance : {1.99f, 2.0f, 3.0f}) {
    SCOPED_TRACE(distance);
    PlayerScene s;
    s.Build();
    Engine::Node& grenade = s.scene.CreateNode("Grenade");
    grenade.SetPosition(s.Position() + Vector3(distance, 0, 0));
    s.player->OnGrenadeHit(grenade);
    // The limit itself is survivable: 1.99 kills, exactly 2.0 does not.
    EXPECT_EQ(s.player->IsAlive, distance >= 2);
    // This holds for the deadly distance too. The player is then dead with 100 hp, so code that
    // wants to know about death has to ask IsAlive and not compare hp with 0.
    EXPECT_EQ(s.player->hp, 100);  // no partial damage
  }
}

// Reports tell the damage taken by what dealt it: each hit counts the health it
// really cost (never more than was left, nothing once dead, nothing for a heal),
// already when PlayerChangedHP or PlayerDied is heard.
TEST_F(Health, HealthLostIsCountedByTheKindOfHitBeforeItIsAnnounced) {
  using Brakka::DamageKind;
  Build();
  // Adds up the losses at the moment PlayerChangedHP is heard. If a loss were counted after the
  // announcement, each total would lag one hit behind.
  struct Tap {
    Brakka::PlayerBehaviour* player;
    std::vector<float> totals;
    void Record() {
      float sum = 0;
      for (float lost : player->HpLostTo) sum += lost;
      totals.push_back(sum);
    }
  } tap{player, {}};
  Events::PlayerChangedHP += Vessik::Core::Event<>::Listener::Of<&Tap::Record>(&tap);
  // The position handed over is the player's own, which puts the grenade blast at distance 0,
  // inside its deadly range.
  auto hit = [&](DamageKind kind, float amount) { player->TakeDamage({amount, kind, {}, player->GetNode().Position(), {}}); };
  hit(DamageKind::Bullet, 30);
  hit(DamageKind::Zone, 5);
  hit(DamageKind::Vehicle, 10);
  player->IncreaseHP(20);              // a medical kit: 75 hp
  hit(DamageKind::GrenadeBlast, 0);    // at the player's feet: the 75 left
  hit(DamageKind::Fall, 40);           // dead already
  Events::PlayerChangedHP -= Vessik::Core::Event<>::Listener::Of<&Tap::Record>(&tap);
  EXPECT_FALSE(player->IsAlive);
  // Indexed by DamageKind, so these values depend on the order of that enum. They add up to 120,
  // more than full health, because the 20 healed were lost again.
  const std::array<float, Brakka::DamageKindCount> expected{30, 0, 75, 10, 5, 0};
  EXPECT_EQ(player->HpLostTo, expected);
  // Six calls give five totals: the heal repeats 45 because it costs nothing, and the blast and
  // the fall add one entry between them.
  EXPECT_EQ(tap.totals, (std::vector<float>{30, 35, 45, 45, 120})) << "counted before each announcement";
}

TEST_F(Health, DeathEndsAimingStopsTheBodyAndRefusesEveryRequest) {
  Build();
  Events::AimActivateRequested.Call();
  // Forward input stays held through the death, so the unchanged position later shows that the
  // body stopped in spite of it.
  InputController::VerticalMovement = 1;
  player->Die();
  EXPECT_FALSE(player->IsAiming);
  // Die is called directly, so no health change is announced. Aiming has to end before the death
  // is heard.
  EXPECT_EQ(journal.names, (Strings{"PlayerAimDeactivated", "PlayerDied"}));
  EXPECT_FALSE(rig.controller->IsEnabled());
  EXPECT_TRUE(rig.animator->IsTriggerSet("Died"));
  EXPECT_FALSE(rig.animator->GetBool("IsAiming"));

  const Vector3 at = Position();
  Events::JumpRequested.Call();
  Events::CrouchRequested.Call();
  Events::FireRequested.Call();
  Events::AimActivateRequested.Call();
  Events::SwapWeaponRequested.Call(1);
  Events::DropWeaponRequested.Call(0);
  // Three rounds leave room in the magazine, so a living player would accept the reload that
  // follows; the count still being 3 a second later shows the refusal.
  Weapon(0).BulletsInMag = 3;
  Events::ReloadRequested.Call();
  Frames(60);
  EXPECT_EQ(Position(), at);
  EXPECT_EQ(Weapon(0).BulletsInMag, 3);
  EXPECT_FALSE(player->IsCrouching || player->IsAiming || player->IsReloading || player->IsFire);
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_TRUE(player->weaponSettings.AllWeapons[0]);
  EXPECT_EQ(rig.animator->CurrentState(0).name, "Died");
  // A second call must not announce the death again.
  player->Die();
  EXPECT_EQ(journal.CountOf("PlayerDied"), 1);
}

// Everything else about the death still happens: the player is no longer alive and PlayerDied is
// raised once.
TEST_F(Health, DyingWhileDrivingSkipsTheDeathAnimation) {
  Build();
  player->IsDrivingVehicle = true;
  player->Die();
  EXPECT_FALSE(player->IsAlive);
  EXPECT_FALSE(rig.animator->IsTriggerSet("Died"));
  EXPECT_EQ(journal.CountOf("PlayerDied"), 1);
}

}  // namespace
}  // namespace PlayerTests

namespace PlayerTests {
namespace {

TEST(PlayerSettingsValidation, EditedValuesAreBroughtBackIntoRange) {
  Engine::World world;
  Engine::Node& node = world.ActiveScene().CreateNode("Player");
  node.SetActive(false);  // values only
  // Added before the player because its height of 1.8 is the upper limit for the crouching height.
  node.AddComponent<Engine::CharacterController>([](Engine::CharacterController& c) { c.height = 1.8f; });
  PlayerBehaviour& p = node.AddComponent<PlayerBehaviour>([](PlayerBehaviour& b) {
    b.crouchSettings.CharacterHeightCrouching = 2.5f;
    b.crouchSettings.CharacterCenterCrouching = {0.1f, -0.3f, 0};
    b.movementSettings.JumpSpeed = -1;
    b.movementSettings.SprintSpeed = -7;
    b.movementSettings.ForwardSpeed = 3;
  });
  // The first values were set while the component was being added and come out corrected without a
  // call to Validate: height 2.5 becomes 1.8, the centre's y of -0.3 becomes 0 with x left alone,
  // and negative speeds become 0.
  EXPECT_EQ(p.crouchSettings.CharacterHeightCrouching, 1.8f);
  EXPECT_EQ(p.crouchSettings.CharacterCenterCrouching, Engine::Vector3(0.1f, 0, 0));
  EXPECT_EQ(p.movementSettings.JumpSpeed, 0);
  EXPECT_EQ(p.movementSettings.SprintSpeed, 0);
  EXPECT_EQ(p.movementSettings.ForwardSpeed, 3);
  p.crouchSettings.CharacterHeightCrouching = -1;
  // After a later edit the test runs the check by hand; this time the lower limit applies and -1
  // becomes 0.
  p.Validate();
  EXPECT_EQ(p.crouchSettings.CharacterHeightCrouching, 0);
}

}  // namespace
}  // namespace PlayerTests
