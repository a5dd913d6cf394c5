// The radar: where icons go on the disc, who registers, and who leaves.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/ui/hud/EnemyRadarableObject.h"
#include "game/ui/hud/Radar.h"
#include "game/ui/hud/RadarableObject.h"
#include "HudTestScene.h"

using namespace Brakka;
using namespace Brakka::UI;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vector3;

namespace {

using RadarDisc = HudTest::HudOnly;
using RadarInArena = HudTest::Arena;

// Checks the mapping from world to disc without any icon: IconPosition gets the player's position
// and yaw, the object's position and the icon's half height, and returns the place relative to the
// disc's centre. Direction comes from the bearing relative to the facing, length from the distance
// divided by the radar radius and capped at the edge.
TEST_F(RadarDisc, IconsSitByBearingFromTheFacingAndByDistanceUpToTheEdge) {
  Load();
  Radar* radar = hud.radar;
  ASSERT_EQ(Radar::GetInstance(), radar);
  ASSERT_FLOAT_EQ(radar->RadarImageHalfHeight(), 110);
  ASSERT_FLOAT_EQ(radar->radarRadius, 50);
  // The edge is drawn in by the icon's half height so that a mark there stays whole on the disc:
  // 110 - 7 = 103. Half the radius, 25 of 50, therefore lands at 51.5.
  constexpr float kIcon = 7, kEdge = 110 - kIcon, kHalfWay = kEdge / 2;
  // In the height row the object is 30 up and 40 ahead, so its distance is 50 and it sits on the
  // edge; the flat distance of 40 would give only 82.4. With a yaw of 90 the player faces +x, so
  // an object at +x is drawn straight up.
  struct Case {
    const char* name;
    Vector3 player;
    float yaw;
    Vector3 object;
    float x, y;
  } cases[] = {
      {"ahead", {}, 0, {0, 0, 25}, 0, kHalfWay},
      {"right", {}, 0, {25, 0, 0}, kHalfWay, 0},
      {"behind", {}, 0, {0, 0, -25}, 0, -kHalfWay},
      {"left", {}, 0, {-25, 0, 0}, -kHalfWay, 0},
      {"exactly at the radius: on the edge", {}, 0, {0, 0, 50}, 0, kEdge},
      {"far beyond: on the edge", {}, 0, {400, 0, 0}, kEdge, 0},
      {"height counts in the distance only", {}, 0, {0, 30, 40}, 0, kEdge},
      {"facing right, the right is ahead", {}, 90, {25, 0, 0}, 0, kHalfWay},
      {"facing right, ahead is on the left", {}, 90, {0, 0, 25}, -kHalfWay, 0},
      {"facing back", {}, 180, {0, 0, 25}, 0, -kHalfWay},
      {"moving the player does not turn the icons", {10, 0, 10}, 0, {10, 0, 35}, 0, kHalfWay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 at = radar->IconPosition(c.player, c.yaw, c.object, kIcon);
    EXPECT_NEAR(at.x, c.x, 1e-3f);
    EXPECT_NEAR(at.y, c.y, 1e-3f);
    // z is the plain difference along the world's z axis, neither scaled nor turned: 35 - 10 = 25
    // in the row with the moved player.
    EXPECT_NEAR(at.z, c.object.z - c.player.z, 1e-4f);
  }
}

// Two set-up mistakes, an icon template without an image and a scene without a radar, must each
// end in a logged error and not in a crash.
TEST_F(RadarDisc, SetUpErrorsAreReportedAndTheGameGoesOn) {
  // This replaces the scene list with one empty scene, so no radar exists for the objects below to
  // register with.
  world.Scenes().SetBuildList({{"Empty", [](Engine::Scene&) {}}});
  world.Scenes().LoadScene(0);
  world.RunFrames(1);
  Engine::Scene& scene = world.ActiveScene();
  LogCapture log;
  Engine::Node& bare = scene.CreateNode("No image");
  bare.SetActive(false);
  // The callback sets the template before the component starts up, so its own check already sees
  // it. The error is expected straight away, with no frame run.
  auto& wrong = scene.CreateNode("Crate").AddComponent<RadarableObject>(
      [&](RadarableObject& r) { r.RadarableImagePrefab = &bare; });
  EXPECT_EQ(log.Count(LogLevel::Error, "RadarableObject: RadarableImagePrefab has to have Image Component."), 1);
  // The unusable template is dropped, so later code finds no template rather than one without an
  // image.
  EXPECT_FALSE(wrong.RadarableImagePrefab);

  Engine::Node& icon = scene.CreateNode("Icon");
  icon.AddComponent<Engine::Image>();
  icon.SetActive(false);
  scene.CreateNode("Barrel").AddComponent<RadarableObject>([&](RadarableObject& r) { r.RadarableImagePrefab = &icon; });
  // The second frame shows that the message is not repeated. The crate and the barrel give one
  // each, making two.
  world.RunFrames(2);
  EXPECT_EQ(log.Count(LogLevel::Error, "No radar on the scene."), 2) << "one per object, before its first frame";
}

// Follows the marks from registration to death by two routes: a soldier shot with a bullet and a
// zombie reported dead through the catalogue.
TEST_F(RadarInArena, EveryEnemyIsMarkedAndKillingOneRemovesOnlyItsMark) {
  Radar* radar = Radar::GetInstance();
  ASSERT_NE(radar, nullptr);
  ASSERT_TRUE(HudTest::Shown(radar));
  auto marks = world.ActiveScene().FindComponents<EnemyRadarableObject>();
  ASSERT_EQ(marks.size(), 5u) << "three soldiers and two zombies";
  EXPECT_EQ(radar->RadarableObjectCount(), 5);
  for (auto* m : marks) {
    ASSERT_NE(m->Icon(), nullptr);
    // Icons are direct children of the radar image, which is why their anchored positions can be
    // compared with what IconPosition returns.
    EXPECT_EQ(m->Icon()->Parent(), &radar->GetRadarImage()->GetNode());
    const Vector3 expected = radar->IconPosition(player->GetNode().Position(), player->GetNode().EulerAngles().y,
                                                 m->GetNode().Position(), m->ImageHalfHeight());
    EXPECT_NEAR(m->IconRect()->anchoredPosition.x, expected.x, 0.5f);
    EXPECT_NEAR(m->IconRect()->anchoredPosition.y, expected.y, 0.5f);
  }

  EnemyBehaviour* soldier = world.ActiveScene().FindComponents<EnemyBehaviour>().front();
  auto* mark = soldier->GetNode().GetComponent<EnemyRadarableObject>();
  // A Ref tests false once its node is destroyed, so it can be asked about the icon after the
  // kill, where a plain pointer would dangle.
  Engine::Ref<Engine::Node> icon = mark->Icon();
  Engine::Node& shotNode = world.ActiveScene().CreateNode("Shot");
  // The node stays inactive so that the bullet does not fly or hit anything by itself; the hit is
  // delivered by the direct call below.
  shotNode.SetActive(false);
  shotNode.SetPosition(soldier->GetNode().Position() + Vector3(0, 1.5f, 0));
  auto& shot = shotNode.AddComponent<PlayerBullet>([](PlayerBullet& b) { b.damage = 1000; });
  soldier->OnBulletHit(&shot, 1);
  world.RunFrames(2);
  ASSERT_FALSE(soldier->IsAlive());
  EXPECT_FALSE(icon) << "the mark goes at the moment of death";
  EXPECT_EQ(radar->RadarableObjectCount(), 4);
  // `mark` is only compared by address here. The remaining enemies must still have their icons.
  for (auto* m : world.ActiveScene().FindComponents<EnemyRadarableObject>())
    if (m != mark) {
      EXPECT_NE(m->Icon(), nullptr);
    }

  // A zombie's death removes its own mark too.
  ZombieBehaviour* zombie = world.ActiveScene().FindComponents<ZombieBehaviour>().front();
  // No frame is run after the event, so the mark has to be removed inside the call itself: the
  // count goes from 4 to 3 at once.
  Vessik::Core::Events::ZobmieKilled.Call(zombie);
  EXPECT_EQ(zombie->GetNode().GetComponent<EnemyRadarableObject>()->Icon(), nullptr);
  EXPECT_EQ(radar->RadarableObjectCount(), 3);
}

// Covers the ways out that skip the normal farewell: an object removed without a death event, and
// the radar itself removed while objects are still registered.
TEST_F(RadarInArena, ObjectsRemovedWithoutDeregisteringDropOutAndTheRadarLeavesWithItsScene) {
  Radar* radar = Radar::GetInstance();
  ASSERT_NE(radar, nullptr);
  ZombieBehaviour* zombie = world.ActiveScene().FindComponents<ZombieBehaviour>().back();
  Engine::Ref<Engine::Node> icon = zombie->GetNode().GetComponent<EnemyRadarableObject>()->Icon();
  ASSERT_TRUE(icon);
  // The icon hangs under the radar image and not under the zombie, so removing the zombie does not
  // take it along; the radar or the mark has to clear it.
  zombie->GetNode().RemoveNow();
  world.RunFrames(2);
  EXPECT_EQ(radar->RadarableObjectCount(), 4);
  EXPECT_FALSE(icon) << "no icon left standing where the zombie was";

  // Registrations go on while the radar is hidden by a pause.
  Vessik::Core::Events::GamePauseRequested.Call();
  world.RunFrames(2);
  ASSERT_FALSE(HudTest::Shown(radar));
  Engine::Node& crate = world.ActiveScene().CreateNode("Marked crate");
  // The crate borrows the soldier's icon template, which is looked up with inactive nodes
  // included. Registering must work although the radar's node is inactive: 4 marks become 5.
  crate.AddComponent<RadarableObject>([&](RadarableObject& r) {
    r.RadarableImagePrefab = world.ActiveScene().FindIncludingInactive("SoldierRadarIcon");
  });
  world.RunFrames(1);
  EXPECT_EQ(radar->RadarableObjectCount(), 5);

  world.ActiveScene().Find("HUD")->RemoveNow();
  // The instance must be cleared during the removal, before any frame runs, or the remaining marks
  // would reach for a destroyed radar in the next two frames.
  EXPECT_EQ(Radar::GetInstance(), nullptr);
  world.RunFrames(2);  // the marks live on without a radar
}

}  // namespace
