// The two locations as the program builds them, loaded from the build list and
// played headless through the real input (a script of keys and clicks): each
// loads cleanly with its navigation mesh, has the objects the match code looks up
// by name and its doors in doorways, drops the player from the plane into the
// zone, and its pause and finish screens lead to the right scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/Advertising.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/AutoLoader.h"
#include "game/gamestate/GameManager.h"
#include "game/gamestate/SaveLoad.h"
#include "game/input/InputController.h"
#include "game/match/EnemyParachute.h"
#include "game/match/GunManager.h"
#include "game/match/HouseDoor.h"
#include "game/match/MatchEnd.h"
#include "game/match/ZoneManager.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/BuildList.h"
#include "game/ui/hud/Downloading.h"
#include "game/ui/hud/Finish.h"
#include "game/ui/hud/Pause.h"
#include "support/ScratchPreferences.h"

using namespace Brakka;
using Engine::Key;
using Engine::LogLevel;
using Engine::Node;
using Engine::Vector3;

namespace {

const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("locations"));

struct Location {
  int index;
  const char* name;
};

void PrintTo(const Location& l, std::ostream* os) { *os << l.name; }

struct LocationPlay : testing::TestWithParam<Location> {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Engine::LogCapture log;

  void SetUp() override {
    InputController::Reset();
    input.SetSource(&script);
    input.SetScreenSize({1280, 720});
    Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
    world.Scenes().SetBuildList(Scenes::BuildList());
    world.Scenes().LoadScene(GetParam().index);
  }
  void TearDown() override { input.SetSource(nullptr); }

  Engine::Scene& Scene() { return world.ActiveScene(); }
  uint64_t Next() const { return world.Time().frameCount + 1; }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
  airManager& Drop() { return *Scene().FindComponents<airManager>().front(); }
  bool Landed() { return Drop().State() == airManager::DropState::Landed; }
  /// Frames until the player has landed, at most `seconds`.
  bool RunUntilLanded(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Landed(); ++i) world.Step(1.0f / 60);
    return Landed();
  }
  void Tap(Key key) {
    script.At(Next()).Press(key);
    script.At(Next() + 1).Release(key);
    world.RunFrames(3);
  }
  void Click(const Node& button) {
    const auto* rect = button.GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << button.name;
    script.At(Next()).MouseTo(rect->GetRect().Center()).MouseDown();
    script.At(Next() + 1).MouseUp();
    world.RunFrames(2);
  }
  /// Frames until the active scene is `index` again (a new load of it), at most 3 s.
  bool RunUntilLoaded(int index, const Engine::Scene* old) {
    for (int i = 0; i < 180; ++i) {
      world.Step(1.0f / 60);
      if (&world.ActiveScene() != old && world.Scenes().ActiveSceneIndex() == index) return true;
    }
    return false;
  }
};

TEST_P(LocationPlay, LoadsWithItsNavigationMeshAndTheObjectsTheMatchLooksUpByName) {
  EXPECT_EQ(world.Scenes().SceneName(GetParam().index), GetParam().name);
  // Built right after the builder, before any frame: the first frame's agents find it ready.
  Engine::NavMesh& nav = world.GetModule<Engine::NavMesh>();
  EXPECT_TRUE(nav.IsBuilt());
  EXPECT_GT(nav.PolygonCount(), 100);
  world.RunFrames(2);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);

  for (const char* name : {"top-bg", "LootUI", "Gun1", "Gun2", "IHandlerGame", "lvthreebagobj", EnemyParachute::RotName,
                           "DangerZone", "Plane", "DoorUI", "EnemyCount"})
    EXPECT_NE(Scene().FindIncludingInactive(name), nullptr) << name;
  ASSERT_NE(Scene().FindWithTag("Player"), nullptr);
  EXPECT_EQ(Scene().FindWithTag("Player"), &PlayerBehaviour::instance->GetNode());
  // The parachutists' soldier templates, by the names they pick from.
  Node* parachutist = Scene().FindIncludingInactive("EnemyParachute");
  ASSERT_NE(parachutist, nullptr);
  const auto& names = parachutist->GetComponent<EnemyParachute>()->Name;
  ASSERT_GE(names.size(), 5u);
  for (const std::string& n : names) {
    const Node* soldier = Scene().FindIncludingInactive(n);
    ASSERT_NE(soldier, nullptr) << n;
    EXPECT_GE(soldier->GetComponent<EnemyBehaviour>()->PatrollingSettings.Waypoints.size(), 8u) << n;
  }
  ASSERT_NE(Engine::Terrain::Active(), nullptr) << "on the engine's terrain";
  EXPECT_GE(Engine::Terrain::Active()->layerCount, 3) << "painted layers";

  // Every enemy starts on the mesh, so it can walk its route.
  int enemies = 0;
  for (EnemyBehaviour* e : Scene().FindComponents<EnemyBehaviour>()) {
    ++enemies;
    const Vector3 at = e->GetNode().Position();
    EXPECT_TRUE(nav.SamplePosition(at, 1.0f).has_value()) << e->GetNode().name << " at " << at.x << ", " << at.z;
  }
  for (ZombieBehaviour* z : Scene().FindComponents<ZombieBehaviour>()) {
    ++enemies;
    EXPECT_TRUE(nav.SamplePosition(z->GetNode().Position(), 1.0f).has_value()) << z->GetNode().name;
  }
  EXPECT_GE(enemies, 8);
  EXPECT_GE(static_cast<int>(Scene().FindAllWithTag("EnemyCountTag").size()), enemies);
}

// Every door stands in a doorway: a walk through it at chest height meets no
// wall (the leaf starts open), and two metres to the side the front wall is there.
TEST_P(LocationPlay, EveryDoorStandsInItsHousesDoorway) {
  world.RunFrames(2);  // the colliders take their poses at the first physics step
  const auto doors = Scene().FindComponents<HouseDoor>();
  ASSERT_GE(doors.size(), 3u);
  for (const HouseDoor* d : doors) {
    const Node& door = d->GetNode();
    const Vector3 in = door.Forward(), along = door.Right();
    const Vector3 middle = door.Position() + along * 0.6f + Vector3(0, 1.2f, 0);
    EXPECT_FALSE(Engine::Physics::Linecast(middle - in * 1.5f, middle + in * 1.5f)) << door.name << ": the doorway";
    const Vector3 beside = middle - along * 2.0f;
    EXPECT_TRUE(Engine::Physics::Linecast(beside - in * 1.5f, beside + in * 1.5f)) << door.name << ": the wall";
  }
}

TEST_P(LocationPlay, ThePlayerJumpsAtTheJumpPointAndLandsOnTheGroundInsideTheZone) {
  world.RunFrames(5);
  ASSERT_EQ(Drop().State(), airManager::DropState::InPlane);
  const Vector3 seat = PlayerBehaviour::instance->GetNode().Position();
  EXPECT_GT(seat.y, 60) << "riding in the plane";
  Node* zone = Scene().FindIncludingInactive("DangerZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->ActiveSelf()) << "off until touchdown";

  // Nobody touches a key: the jump comes at the jump point, the canopy opens, touchdown.
  ASSERT_TRUE(RunUntilLanded(40)) << "still " << airManager::StateName(Drop().State());
  EXPECT_TRUE(zone->ActiveSelf());
  world.RunFrames(10);
  const Vector3 at = PlayerBehaviour::instance->GetNode().Position();
  const Vector3 centre = zone->Position();
  const float radius = zone->LocalScale().x * 0.5f;
  EXPECT_LT(std::hypot(at.x - centre.x, at.z - centre.z), radius - 20) << "well inside the zone";
  EXPECT_NEAR(at.y, Engine::Terrain::Active()->SampleHeight(at), 1.0f) << "standing on the ground";
  EXPECT_FALSE(zone->GetComponent<ZoneManager>()->ZoneType) << "not taking zone damage";
  EXPECT_TRUE(PlayerBehaviour::instance->IsGrounded);

  // And the player walks off on foot.
  script.At(Next()).Press(Key::W);
  Seconds(1);
  script.At(Next()).Release(Key::W);
  world.RunFrames(2);
  EXPECT_GT(Vector3::Distance(at, PlayerBehaviour::instance->GetNode().Position()), 2.0f);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_P(LocationPlay, ReplayFromThePauseScreenLoadsTheLocationAgainAndHomeTheMenu) {
  world.RunFrames(5);
  Tap(Key::Escape);
  ASSERT_TRUE(GameManager::IsGamePaused);
  const Engine::Scene* first = &Scene();
  Node* pause = &Scene().FindComponents<UI::Pause>(true).front()->GetNode();
  Click(*pause->FindDescendant("Replay"));
  // The load is work spread over frames (the navigation mesh a few tiles a frame,
  // from a staged copy of the location), and the loading screen's bar never runs
  // ahead of it.
  const UI::Downloading* screen = Scene().FindComponents<UI::Downloading>(true).front();
  int loadingFrames = 0;
  for (int i = 0; i < 600 && &Scene() == first; ++i) {
    world.Step(1.0f / 60);
    const auto load = world.Scenes().PendingLoad();
    if (!load || &Scene() != first) continue;
    ++loadingFrames;
    EXPECT_LE(screen->foreground.Get()->fillAmount, load->ReadyShare() + 1e-6f);
  }
  ASSERT_NE(&Scene(), first);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), GetParam().index);
  EXPECT_GT(loadingFrames, 20);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "takes the mesh prepared while it loaded"), 1);
  EXPECT_FALSE(GameManager::IsGamePaused);
  EXPECT_EQ(world.Time().timeScale, 1);
  EXPECT_EQ(Drop().State(), airManager::DropState::InPlane) << "a fresh match, back in the plane";

  world.RunFrames(5);
  Tap(Key::Escape);
  ASSERT_TRUE(GameManager::IsGamePaused);
  const Engine::Scene* second = &Scene();
  pause = &Scene().FindComponents<UI::Pause>(true).front()->GetNode();
  Click(*pause->FindDescendant("Home"));
  ASSERT_TRUE(RunUntilLoaded(Scenes::MenuSceneIndex, second));
  EXPECT_EQ(world.ActiveScene().Name(), "Menu");
}

// The player's death ends the match: the finish screen, whose buttons replay the
// location or go home; left alone, the ad and then the menu.
TEST_P(LocationPlay, AfterDeathTheFinishScreenReplaysOrTheAdLeadsHome) {
  world.RunFrames(5);
  PlayerBehaviour::instance->DecreaseHP(100);
  world.RunFrames(30);
  ASSERT_TRUE(GameManager::IsGameFinished);
  Node* finish = &Scene().FindComponents<UI::Finish>(true).front()->GetNode();
  ASSERT_TRUE(finish->ActiveInHierarchy());
  const Engine::Scene* first = &Scene();
  Click(*finish->FindDescendant("Replay"));
  ASSERT_TRUE(RunUntilLoaded(GetParam().index, first));
  EXPECT_FALSE(GameManager::IsGameFinished);

  world.RunFrames(5);
  PlayerBehaviour::instance->DecreaseHP(100);
  const Engine::Scene* second = &Scene();
  MatchEnd& end = *Scene().FindComponents<MatchEnd>().front();
  auto& ads = dynamic_cast<Engine::Ads::LocalAdProvider&>(world.GetModule<Engine::Ads::Advertising>().Provider());
  // The finish screen's seconds, then the scene's rewarded ad on screen.
  for (int i = 0; i < 60 * 6 && !ads.IsShowing(); ++i) world.Step(1.0f / 60);
  ASSERT_TRUE(ads.IsShowing()) << "the end of the match shows the ad";
  EXPECT_TRUE(end.Ended());
  EXPECT_FALSE(end.MenuRequested()) << "the menu waits for the ad";
  EXPECT_EQ(&Scene(), second);
  for (int i = 0; i < 60 * 8 && !ads.Close(); ++i) world.Step(1.0f / 60);
  ASSERT_TRUE(RunUntilLoaded(Scenes::MenuSceneIndex, second)) << "the ad closed, the menu returns";
}

// The weapon on show in the menu is in hand when the match starts, and the HUD's
// first slot shows it.
TEST(LocationStart, TheMatchStartsWithTheWeaponChosenInTheMenu) {
  InputController::Reset();
  SaveLoad::SetWeaponTag("Shotgun");
  Engine::World world;
  world.Scenes().SetBuildList(Scenes::BuildList());
  world.Scenes().LoadScene(Scenes::TownSceneIndex);
  world.RunFrames(60);
  SaveLoad::SetWeaponTag("");
  ASSERT_NE(PlayerBehaviour::instance, nullptr);
  const PlayerWeapon* inHand = PlayerBehaviour::instance->CurrentWeaponBehaviour();
  ASSERT_NE(inHand, nullptr);
  EXPECT_EQ(inHand->GetNode().tag, "Shotgun");
  const Node* gun1 = world.ActiveScene().FindIncludingInactive("Gun1");
  ASSERT_NE(gun1, nullptr);
  EXPECT_EQ(gun1->GetComponent<GunManager>()->CurrentID, PlayerBehaviour::instance->CurrentWeaponIndex);
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationPlay,
                         testing::Values(Location{Scenes::TownSceneIndex, "Town"},
                                         Location{Scenes::HillsSceneIndex, "Hills"}),
                         [](const testing::TestParamInfo<Location>& i) { return std::string(i.param.name); });

}  // namespace
