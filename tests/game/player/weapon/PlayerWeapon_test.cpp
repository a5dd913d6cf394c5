/*
 * Checks a gun's ammunition counts, the lock between shots, the shot itself and the first-person
 * scope. The magazine tests call the gun's methods directly without stepping frames, while the
 * lock and recoil tests step one frame first so that start-up has run, then let the gun's timed
 * routines advance. Firing closes the lock and uses a round; a reload keeps the gun closed until
 * ReloadFinished is called. Several tests set or read the gun's flags directly to reach one state
 * at a time.
 */
#include <cmath>

#include "WeaponTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"

using namespace WeaponTest;
using Brakka::PlayerWeapon;

namespace {

using WeaponMagazine = Fixture;
using WeaponShotLock = Fixture;
using WeaponFire = Fixture;

// --- magazine arithmetic (no frames needed) --------------------------------------------------

struct ReloadCase {
  // State before the reload: rounds in the magazine, its size and the rounds in reserve.
  int inMag, capacity, reserve;
  // State afterwards. The number moved is the smaller of the free room and the reserve: 25 of 30
  // with 7 in reserve has room for 5, which leaves 30 and 2. The sum of magazine and reserve does
  // not change.
  int mag, left, moved;
};

TEST_F(WeaponMagazine, ReloadMovesWhatFitsAndWhatIsLeft) {
  const ReloadCase cases[] = {
      {25, 30, 7, 30, 2, 5},     // part of the reserve
      {0, 30, 3, 3, 0, 3},       // the whole reserve, magazine not full
      {10, 30, 100, 30, 80, 20}, // a full magazine's worth
      {30, 30, 5, 30, 5, 0},     // nothing to add
  };
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inMag << "/" << c.capacity << " +" << c.reserve);
    gun.MagCapacity = c.capacity;
    gun.BulletsInMag = c.inMag;
    gun.BulletsAmount = c.reserve;
    // Starts a reload even for the full magazine in the last row, so it does not refuse by itself;
    // callers ask CanReload first.
    gun.Reload();
    EXPECT_TRUE(gun.IsReloading());
    EXPECT_FALSE(gun.CanShoot());
    // The counts are checked after this call, which ends the reload and reopens both flags. That
    // lets one gun serve all the rows.
    gun.ReloadFinished();
    EXPECT_EQ(gun.BulletsInMag, c.mag);
    EXPECT_EQ(gun.BulletsAmount, c.left);
    EXPECT_EQ(gun._addBulletsCount, c.moved);
    EXPECT_FALSE(gun.IsReloading());
    EXPECT_TRUE(gun._canShoot);
    EXPECT_TRUE(gun._canReload);
  }
}

// Starts from 20 rounds with 10 in reserve, where a reload is allowed, and spoils one condition at
// a time.
TEST_F(WeaponMagazine, CanReloadOnlyWithRoomReserveAndNoReloadRunning) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  auto set = [&](int mag, int reserve) {
    gun.BulletsInMag = mag;
    gun.BulletsAmount = reserve;
  };
  set(20, 10);
  EXPECT_TRUE(gun.CanReload());
  set(30, 10);
  EXPECT_FALSE(gun.CanReload()) << "full magazine";
  set(20, 0);
  EXPECT_FALSE(gun.CanReload()) << "empty reserve";
  set(20, 10);
  gun.Reload();
  EXPECT_FALSE(gun.CanReload()) << "during a reload";

  set(0, 0);
  gun._canShoot = true;
  EXPECT_FALSE(gun.CanShoot()) << "an empty magazine cannot shoot";
}

TEST_F(WeaponMagazine, AddAmmoHasNoCap) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  gun.AddAmmo(20);
  // The reserve starts at 30, so 20 more make 50, already above the magazine size of 30.
  EXPECT_EQ(gun.BulletsAmount, 50);
  gun.AddAmmo(1000);
  EXPECT_EQ(gun.BulletsAmount, 1050);
}

TEST_F(WeaponMagazine, ValidateCorrectsEditedValues) {
  // The values are set while the gun is being made and are found corrected without an explicit
  // Validate call.
  Brakka::PlayerWeapon& gun = Gun(nullptr, [](PlayerWeapon& w) {
    w.MagCapacity = -5;
    w.BulletsInMag = 12;
    w.BulletsAmount = -1;
    w.ShootFrequency = -0.1f;
    w.MinDeviationAlongY = 0.5f;
    w.MaxDeviationAlongY = 0.3f;
  });
  EXPECT_EQ(gun.MagCapacity, 0);
  // The 12 rounds are limited by the corrected capacity of 0, so capacity has to be corrected
  // before the magazine.
  EXPECT_EQ(gun.BulletsInMag, 0);
  EXPECT_EQ(gun.BulletsAmount, 0);
  EXPECT_EQ(gun.ShootFrequency, 0);
  // With the minimum above the maximum, the minimum is the one that gives way, from 0.5 down to
  // 0.3.
  EXPECT_FLOAT_EQ(gun.MinDeviationAlongY, 0.3f);
  EXPECT_FLOAT_EQ(gun.MaxDeviationAlongY, 0.3f);

  gun.MagCapacity = 30;
  gun.BulletsInMag = 45;
  gun.MinDeviationAlongY = -1;
  gun.Validate();
  EXPECT_EQ(gun.BulletsInMag, 30);
  EXPECT_EQ(gun.MinDeviationAlongY, 0);
}

// --- the shot lock ------------------------------------------------------------------------------

TEST_F(WeaponShotLock, OpensAfterShootFrequency) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  Engine::LogCapture log;  // no bullet template: the start-up says so
  Frames(1);
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "PlayerWeapon: 'Gun' needs BulletPrefab"), 1);

  gun.Fire({0, 1, 10});
  EXPECT_FALSE(gun.CanShoot());
  // The round is used up even though there is no template to spawn a bullet from, which lets the
  // lock be tested without bullets.
  EXPECT_EQ(gun.BulletsInMag, 29);
  Frames(4);  // 0.067 s of 0.14
  EXPECT_FALSE(gun.CanShoot());
  Frames(8);  // 0.2 s in all
  EXPECT_TRUE(gun.CanShoot());
}

TEST_F(WeaponShotLock, ExpiringDuringAReloadStaysClosedUntilItEnds) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  Engine::LogCapture log;
  Frames(1);
  gun.Fire({0, 1, 10});
  gun.Reload();
  // Half a second against a lock of 0.14 s. The expiry must not open the gun in the middle of the
  // reload; ReloadFinished does that.
  Frames(30);  // the lock's timer has long run out
  EXPECT_FALSE(gun.CanShoot());
  gun.ReloadFinished();
  EXPECT_TRUE(gun.CanShoot());
}

TEST_F(WeaponShotLock, HiddenDuringTheLockUnlocksWhenShownAgain) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  Engine::LogCapture log;
  Frames(1);
  gun.Fire({0, 1, 10});
  gun.GetNode().SetActive(false);  // put away mid-lock: its routines stop
  Frames(30);
  EXPECT_FALSE(gun._canShoot) << "a hidden gun keeps its flags";
  gun.GetNode().SetActive(true);
  // Two frames are about 0.033 s, well short of the 0.14 s lock, so showing the gun unlocks it
  // without waiting out a full new lock.
  Frames(2);
  EXPECT_TRUE(gun.CanShoot());
}

TEST_F(WeaponShotLock, StartLocksAnEmptyMagazine) {
  Brakka::PlayerWeapon& gun = Gun(nullptr, [](PlayerWeapon& w) { w.BulletsInMag = 0; });
  Engine::LogCapture log;
  Frames(1);
  EXPECT_FALSE(gun._canShoot);
}

// --- the shot ----------------------------------------------------------------------------------

TEST_F(WeaponFire, TurnsTheMuzzleAtThePointAndSpawnsABulletThere) {
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet");
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  Node& muzzle = *gun.BulletPosition;
  Frames(1);

  const Vector3 target{3, 2, 10};
  gun.Fire(target);
  // Worked out after the shot, which is fine because the muzzle is turned on the spot and its
  // position stays the same.
  const Vector3 aim = (target - muzzle.Position()).Normalized();
  ExpectNear(muzzle.Forward(), aim, 1e-4f);
  std::vector<Node*> shots = Clones("Bullet");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Parent(), nullptr);
  ExpectNear(shots[0]->Position(), muzzle.Position(), 1e-5f);
  ExpectNear(shots[0]->Forward(), aim, 1e-4f);
  EXPECT_TRUE(shots[0]->ActiveSelf());
  EXPECT_FALSE(bullet.ActiveSelf()) << "the template stays inactive";

  // (0, 0, 0) means "no point": the muzzle takes the fixed upward orientation.
  Frames(12);
  // The 12 frames before this are 0.2 s, so the 0.14 s lock is open again. A caller that aims at
  // exactly the world origin gets this upward shot too.
  gun.Fire(Vector3::Zero());
  EXPECT_LT(Engine::Quaternion::Angle(muzzle.Rotation(), Engine::Quaternion::Euler(-90, 0, 0)), 0.01f);
  ExpectNear(muzzle.Forward(), Vector3::Up(), 1e-4f);
  ExpectNear(Clones("Bullet").back()->Forward(), Vector3::Up(), 1e-4f);
}

TEST_F(WeaponFire, RestartsItsSoundAndFlash) {
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet");
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  Node& fx = Make("Flash", {}, &gun.GetNode());
  // One second of silence at 44100 samples a second, long enough for the sound to be still playing
  // after 20 frames, about 0.33 s.
  std::vector<float> samples(44100, 0.0f);
  auto& sound = fx.AddComponent<Engine::AudioSource>([&](Engine::AudioSource& a) {
    a.clip = Engine::AudioClip::FromSamples("shot", samples, 44100);
  });
  auto& flash = fx.AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) {
    p.looping = false;
    p.duration = 1;
  });
  gun.FireSound = &sound;
  gun.FireParticleSystem = &flash;
  Frames(1);

  gun.Fire({0, 1, 10});
  EXPECT_TRUE(flash.IsEmitting());
  Frames(20);
  EXPECT_TRUE(sound.IsPlaying());
  const float into = sound.Time();
  EXPECT_GT(into, 0.2f);
  gun.Fire({0, 1, 10});
  Frames(1);
  // Without a restart the time would have gone on past the value read before the second shot; the
  // flash would likewise stand well above 0.1 s.
  EXPECT_LT(sound.Time(), into) << "each shot plays the sound from the start";
  EXPECT_LT(flash.Time(), 0.1f);
}

// --- the first-person scope -------------------------------------------------------------------

class WeaponScope : public Fixture {
 protected:
  // Has to be declared before gun, whose initialiser takes its address.
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet");
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  Node& view = Make("View", {0, 1.6f, 0});
  Node& rest = Make("ScopedRest", {}, &view);
  Node& hands = Make("Hands", {}, &view);

  WeaponScope() {
    // The placements in the hand and in the scope differ in both position and angles, so the tests
    // can tell which one the gun has.
    gun.GetNode().SetLocalPosition({0.1f, 0.2f, 0.3f});
    gun.GetNode().SetLocalEulerAngles({0, 10, 0});
    rest.SetLocalPosition({0, -0.1f, 0.4f});
    rest.SetLocalEulerAngles({0, 0, 5});
    hands.SetActive(false);
    gun.ScopeSettings.WeaponParent = &view;
    gun.ScopeSettings.WeaponLocalPositionRotation = &rest;
    gun.ScopeSettings.Hands = &hands;
    Frames(1);  // the gun captures its rest placement in the hand
  }
  // Gives the signed angle, so a pitch read as 357.3 degrees comes out as -2.7.
  float Pitch() const { return Engine::DeltaAngle(0, gun.GetNode().LocalEulerAngles().x); }
};

TEST_F(WeaponScope, OpeningPlacesTheGunAndClosingPutsItBack) {
  Node& hand = *gun.GetNode().Parent();
  gun.ScopeActive();
  EXPECT_TRUE(gun._isScoping);
  EXPECT_EQ(gun.GetNode().Parent(), &view);
  ExpectNear(gun.GetNode().LocalPosition(), rest.LocalPosition(), 1e-6f);
  ExpectNear(gun.GetNode().LocalEulerAngles(), {0, 0, 5}, 1e-3f);
  EXPECT_TRUE(hands.ActiveSelf());

  // The gun returns to the placement captured on the first frame, not to one worked out from where
  // the scope left it.
  gun.ScopeDisactivate();
  EXPECT_FALSE(gun._isScoping);
  EXPECT_EQ(gun.GetNode().Parent(), &hand);
  ExpectNear(gun.GetNode().LocalPosition(), {0.1f, 0.2f, 0.3f}, 1e-6f);
  ExpectNear(gun.GetNode().LocalEulerAngles(), {0, 10, 0}, 1e-3f);
  EXPECT_FALSE(hands.ActiveSelf());
}

TEST_F(WeaponScope, AShotKicksTheScopedGunAndItReturnsExactlyToRest) {
  gun.ScopeActive();
  gun.Fire({0, 1, 10});
  // Kicked to -3, and the return takes its first tenth at once.
  EXPECT_NEAR(Pitch(), -2.7f, 0.01f);
  Frames(1);
  // Each step leaves nine tenths of the kick: -3 becomes -2.7 and then -2.43.
  EXPECT_NEAR(Pitch(), -2.43f, 0.01f);
  Frames(300);
  ExpectNear(gun.GetNode().LocalEulerAngles(), rest.LocalEulerAngles(), 1e-4f);
  // Exact equality, not a tolerance: shrinking by tenths only comes near the rest angle, so the
  // return has to finish by setting it.
  EXPECT_EQ(gun.GetNode().LocalRotation(), Engine::Quaternion::Euler(rest.LocalEulerAngles()));
}

TEST_F(WeaponScope, ClosingStopsTheReturnWhereItIs) {
  gun.ScopeActive();
  gun.Fire({0, 1, 10});
  // Two frames leave the return unfinished. If it kept running after the scope closes, it would
  // turn the gun away from its angles in the hand during the 20 frames that follow.
  Frames(2);
  gun.ScopeDisactivate();
  Frames(20);
  ExpectNear(gun.GetNode().LocalEulerAngles(), {0, 10, 0}, 1e-3f);
}

TEST_F(WeaponScope, GunsWithoutFirstPersonScopeIgnoreScopeAndKick) {
  struct Case {
    const char* name;
    // The scope needs both flags, and each case turns off one of them.
    bool aimingAvailable, fps;
  } cases[] = {{"third-person aim", true, false}, {"no aiming", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gun.ScopeSettings.IsAimingAvailable = c.aimingAvailable;
    gun.ScopeSettings.IsFPS = c.fps;
    Node* parent = gun.GetNode().Parent();
    const Engine::Quaternion before = gun.GetNode().LocalRotation();
    gun.ScopeActive();
    EXPECT_FALSE(gun._isScoping);
    EXPECT_EQ(gun.GetNode().Parent(), parent);
    EXPECT_FALSE(hands.ActiveSelf());
    // No frames pass between the cases, so the lock closed by the first case's shot has to be
    // opened by hand.
    gun._canShoot = true;
    gun.Fire({0, 1, 10});
    EXPECT_EQ(gun.GetNode().LocalRotation(), before) << "no kick";
    // Closing a scope that was never opened must leave the gun where it is.
    gun.ScopeDisactivate();
    EXPECT_EQ(gun.GetNode().Parent(), parent);
  }
}

TEST_F(WeaponFire, ScopeWithoutParentIsRefusedWithAnError) {
  Brakka::PlayerWeapon& gun = Gun(nullptr);
  Engine::LogCapture log;
  Node* parent = gun.GetNode().Parent();
  gun.ScopeActive();
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "without ScopeSettings.WeaponParent"), 1);
  // The refusal comes before any change, so the gun stays in the hand and is not marked as
  // scoping.
  EXPECT_FALSE(gun._isScoping);
  EXPECT_EQ(gun.GetNode().Parent(), parent);
}

}  // namespace
