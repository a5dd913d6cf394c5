// The end of a match (won, or lost by death): once, the finish first, then the
// ad, then the menu; the enemy counter; the door; the sun; the scene fixers.
#include <functional>
#include <string>
#include <vector>

#include "SkyDropFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "game/match/DayNight.h"
#include "game/match/EnemyCountTag.h"
#include "game/match/HouseDoor.h"
#include "game/match/MatchEnd.h"
#include "game/match/PlayerHPMax.h"
#include "game/match/WhichAllStays.h"
#include "game/match/otherManager.h"
#include "game/player/PlayerBehaviour.h"
#include "support/EventJournal.h"

using namespace SkyDropTest;
using Vessik::Core::Events;

namespace {
const auto* const g_env = testing::AddGlobalTestEnvironment(new SkyDropPreferences);

// A location with the game-state controller, the match end with a fake ad (it
// records the show and holds the call back until the test lets the player go),
// the counter, the death watch, the player and `tagged` counted objects.
class MatchEnding : public ::testing::Test {
 protected:
  // May be called several times in one test. The menu is scene 0 and the location scene 1; the
  // count is captured by value, so Build gets it whenever the location is loaded.
  void Load(int tagged) {
    InputController::Reset();
    world.Scenes().SetBuildList({{"Menu", [](Scene& s) { s.CreateNode("MenuRoot"); }},
                                 {"Location", [this, tagged](Scene& s) { Build(s, tagged); }}});
    world.Scenes().LoadScene(1);
    world.RunFrames(1, kFrame);
  }
  // Refills the fixture's pointers, so player, counterText and enemies belong to the location
  // loaded last and must not be kept across a Load.
  void Build(Scene& s, int tagged) {
    s.CreateNode("GameManager").AddComponent<GameManager>();
    s.CreateNode("MatchEnd").AddComponent<MatchEnd>([this](MatchEnd& m) {
      m.finishScreenSeconds = 3;
      m.showAd = [this](std::function<void()> done) {
        // The ad is written into the same list as the events, so one comparison checks the order
        // of all three steps.
        journal.names.push_back("Ad");
        adDone = std::move(done);
      };
    });
    Node& label = s.CreateNode("Counter");
    counterText = &label.AddComponent<Text>();
    s.CreateNode("otherManager").AddComponent<otherManager>([this](otherManager& m) { m.EnemyCountText = counterText; });
    PlayerRigOptions o;
    o.withCamera = false;
    player = BuildPlayerRig(s, o).player;
    s.CreateNode("PlayerHPMax").AddComponent<PlayerHPMax>();
    // A second Load would otherwise leave the nodes of the previous location in the list, and Kill
    // would take those.
    enemies.clear();
    for (int i = 0; i < tagged; ++i) {
      Node& n = s.CreateNode("Enemy " + std::to_string(i));
      n.tag = "EnemyCountTag";
      enemies.push_back(n);
    }
  }
  // Rounds to whole frames, because plain truncation could lose a frame when the division lands
  // just below a whole number.
  void Seconds(float s) { world.RunFrames(static_cast<int>(std::lround(s / kFrame)), kFrame); }
  // Runs no frame, so the removals of one call, and a death called right after it, fall into the
  // same frame. Asking for more than are left removes what there is.
  void Kill(int count) {
    for (int i = 0; i < count && !enemies.empty(); ++i) {
      enemies.back()->Remove();
      enemies.pop_back();
    }
  }
  bool InMenu() { return world.Scenes().ActiveSceneIndex() == 0 && world.ActiveScene().Find("MenuRoot"); }
  /// Lets the ad end and gives the background load its frames.
  void CloseAdAndWait() {
    // Calling an empty std::function throws, so an ad that was not shown must stop here.
    ASSERT_TRUE(adDone);
    adDone();
    // Gives up after 60 frames without failing; the caller has to check InMenu itself.
    for (int i = 0; i < 60 && !InMenu(); ++i) world.RunFrames(1, kFrame);
  }

  World world;
  TestSupport::EventJournal journal{{&Events::GameFinished, &Events::GameLoadHomeScene}};
  std::function<void()> adDone;
  Text* counterText = nullptr;
  PlayerBehaviour* player = nullptr;
  std::vector<Ref<Node>> enemies;
};

// The counter shows the tagged objects minus five: 8 give 3, and three deaths bring it to 0. The
// win is there after a second, but the end has to wait for the clock.
TEST_F(MatchEnding, AWonMatchWaitsForTheFiftySecondMarkThenEndsOnce) {
  Load(8);
  EXPECT_EQ(counterText->text, "3");
  Kill(3);
  Seconds(1);
  EXPECT_EQ(counterText->text, "0");
  Seconds(40);
  EXPECT_TRUE(journal.names.empty()) << "the end check is not armed before 50 s";
  // Steps frame by frame from 41 s, for ten seconds at most, to stop on the frame that ends the
  // match. Its time can then be compared with 50.
  for (int i = 0; i < 600 && journal.names.empty(); ++i) world.RunFrames(1, kFrame);
  EXPECT_NEAR(world.Time().gameTime, 50, 0.05);
  ASSERT_EQ(journal.names, std::vector<std::string>{"GameFinished"}) << "the finish screen comes first";
  // 2.9 s and then 3.1 s after the finish bracket the three seconds set in Build.
  Seconds(2.9f);
  EXPECT_EQ(journal.CountOf("Ad"), 0) << "the finish screen stays its three seconds";
  Seconds(0.2f);
  ASSERT_EQ(journal.CountOf("Ad"), 1);
  Seconds(5);
  EXPECT_FALSE(InMenu()) << "the menu waits for the ad";
  EXPECT_EQ(journal.CountOf("GameFinished"), 1) << "one end, not one a frame";
  // A copy of the call back, to be called once more when the menu has already replaced the
  // location it came from.
  auto again = adDone;
  CloseAdAndWait();
  EXPECT_TRUE(InMenu());
  again();  // a late second call back from the ad
  world.RunFrames(30, kFrame);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"GameFinished", "Ad", "GameLoadHomeScene"}));
}

// The counter may step over zero (two deaths in one frame) or start below it.
TEST_F(MatchEnding, ACountAtOrBelowZeroWins) {
  // Six tagged objects show 1, and two deaths with no frame between them lead straight to -1, so a
  // test for exactly zero would miss the win. Three tagged objects begin at -2.
  struct Case {
    const char* name;
    int tagged, killed;
    const char* shown;
  } cases[] = {{"two deaths in one frame", 6, 2, "-1"}, {"fewer than five from the start", 3, 0, "-2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal and the held call back outlive a Load, so each case has to start with both
    // empty.
    journal.names.clear();
    adDone = nullptr;
    Load(c.tagged);
    Seconds(50.5f);
    Kill(c.killed);
    Seconds(0.1f);
    EXPECT_EQ(counterText->text, c.shown);
    EXPECT_EQ(journal.CountOf("GameFinished"), 1);
    Seconds(3.1f);
    CloseAdAndWait();
    EXPECT_TRUE(InMenu());
  }
}

TEST_F(MatchEnding, DeathEndsTheMatchOnceEvenWithAWinInTheSameFrame) {
  struct Case {
    const char* name;
    bool winToo;
  } cases[] = {{"death alone", false}, {"death and win in one frame", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.names.clear();
    adDone = nullptr;
    Load(7);
    // A win counts only after 50 s, so the double case runs past that mark first. Death alone is
    // tried after one second, which shows that it does not wait for the mark.
    Seconds(c.winToo ? 50.5f : 1);
    // Seven tagged objects show 2, so two deaths make the win in the very frame in which the
    // player dies.
    if (c.winToo) Kill(2);
    player->Die();
    Seconds(0.1f);
    EXPECT_EQ(journal.names, std::vector<std::string>{"GameFinished"});
    EXPECT_TRUE(GameManager::IsGameFinished);
    Seconds(3);
    EXPECT_EQ(journal.CountOf("Ad"), 1);
    CloseAdAndWait();
    EXPECT_TRUE(InMenu());
    EXPECT_EQ(journal.CountOf("GameFinished"), 1);
    EXPECT_EQ(journal.CountOf("GameLoadHomeScene"), 1);
  }
}

TEST_F(MatchEnding, TheFinishScreenCountsRealTimeWhilePaused) {
  Load(7);
  Events::GamePauseRequested.Call();
  player->Die();
  // No frame has run since Die, so the finish is raised within the call itself.
  EXPECT_EQ(journal.CountOf("GameFinished"), 1);
  // Game time stands still here; a finish screen measured in game time would stay forever and the
  // ad would not come.
  Seconds(3.1f);
  EXPECT_EQ(journal.CountOf("Ad"), 1);
  CloseAdAndWait();
  EXPECT_TRUE(InMenu());
}

TEST_F(MatchEnding, WithoutAGameManagerTheCounterSaysSoOnce) {
  world.Scenes().SetBuildList({{"Menu", [](Scene&) {}},
                               {"Location", [](Scene& s) { s.CreateNode("otherManager").AddComponent<otherManager>(); }}});
  LogCapture log;
  GameManager::IsGameFinished = false;  // no controller here to clear what the last match left
  world.Scenes().LoadScene(1);
  // Goes past the 50 s mark with thousands of frames, so an error logged each frame would show up
  // as a count far above 1.
  Seconds(52);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "otherManager: no GameManager in the scene"), 1);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
}

// --- the door -------------------------------------------------------------------------------------------

class Doors : public SkyScene {
 protected:
  void SetUp() override {
    Ground({0, 0, 0}, 40);
    Node& buttonNode = scene.CreateNode("DoorUI");
    button = &buttonNode.AddComponent<Button>();
    // The door is handed only the button's node, yet the tests expect it to change this text, so
    // the label has to be a child of that node.
    label = &scene.CreateNode("Label", &buttonNode).AddComponent<Text>();
    Node& doorNode = scene.CreateNode("Door");
    doorNode.SetPosition({0, 0, 10});
    // The box reaches from z = 8 to z = 12 and from the ground up to 3, so the player at the
    // origin stands outside and at z = 10 inside.
    doorNode.AddComponent<BoxCollider>([](BoxCollider& b) {
      b.isTrigger = true;
      b.center = {0, 1.5f, 0};
      b.size = {4, 3, 4};
    });
    door = &doorNode.AddComponent<HouseDoor>([&](HouseDoor& d) { d.DoorUI = buttonNode; });
    PlayerRigOptions o;
    o.withCamera = false;
    player = BuildPlayerRig(scene, o).node;
    Frames(2);
  }
  void Enter() {
    player->SetPosition({0, 0, 10});
    // The trigger is noticed while frames run, not when the position is set.
    Frames(3);
  }
  void Leave() {
    player->SetPosition({0, 0, 0});
    Frames(3);
  }
  // Brings negative angles into the range from 0 to 360: a yaw of -270 reads as 90.
  float Yaw() { return std::fmod(door->GetNode().EulerAngles().y + 360, 360); }

  Button* button = nullptr;
  Text* label = nullptr;
  HouseDoor* door = nullptr;
  Node* player = nullptr;
};

TEST_F(Doors, EachClickAtTheDoorTogglesItOnce) {
  EXPECT_FALSE(button->GetNode().ActiveSelf());
  Enter();
  ASSERT_TRUE(button->GetNode().ActiveSelf());
  EXPECT_EQ(label->text, "Close Door");
  // Leaving and coming back must not leave a second binding behind.
  Leave();
  EXPECT_FALSE(button->GetNode().ActiveSelf());
  Enter();
  // Two entries came before this click. With two bindings it would toggle twice, and the door
  // would not stand at 90 with the label changed once.
  button->onClick.Invoke();
  EXPECT_NEAR(Yaw(), 90, 0.01f) << "the first toggle turns the door by +90 degrees";
  EXPECT_EQ(label->text, "Open Door");
  EXPECT_FALSE(door->DoorState);
  button->onClick.Invoke();
  EXPECT_NEAR(std::fmod(Yaw(), 360), 0, 0.01f);
  EXPECT_EQ(label->text, "Close Door");
  Leave();
  // Invoked directly, the click arrives although the button is hidden, so leaving has to remove
  // the binding as well.
  button->onClick.Invoke();
  EXPECT_NEAR(std::fmod(Yaw(), 360), 0, 0.01f) << "away from the door a click does nothing";
}

// --- the sun and the fixers --------------------------------------------------------------------------

TEST(DayNightSun, TurnsTheSunOneStepAFrameAndHoldsWhilePaused) {
  World world;
  Node& sun = world.ActiveScene().CreateNode("Sun");
  sun.SetEulerAngles({10, 30, 0});
  auto& light = sun.AddComponent<DirectionalLight>();
  sun.AddComponent<DayNight>([](DayNight& d) { d.Speed = 60; });  // one degree a frame
  const Vector3 before = light.GetNode().Forward();
  world.RunFrames(30, kFrame);
  // Rounding can push the dot product of two unit vectors slightly above 1, where acos gives NaN;
  // hence the clamp.
  const float turned = std::acos(std::clamp(Vector3::Dot(before, light.GetNode().Forward()), -1.0f, 1.0f));
  // The factor turns radians into degrees: 30 frames of one degree make 30. The direction swings
  // by the full angle only when the axis is at right angles to it; turned about the vertical from
  // a pitch of 10, it would move by about 29.5 degrees and fail.
  EXPECT_NEAR(turned * 57.29578f, 30, 0.05f) << "the light's direction follows its node";
  world.Time().timeScale = 0;
  const Vector3 paused = sun.Forward();
  world.RunFrames(30, kFrame);
  EXPECT_LT(Vector3::Distance(sun.Forward(), paused), 1e-6f);
}

TEST(SceneFixers, HoldObjectsAtTheOriginAndListTheCountedOnes) {
  World world;
  Scene& scene = world.ActiveScene();
  Node& mover = scene.CreateNode("Mover");
  // As a child of the mover it would be carried along to (5, 6, 7), so the fixer has to work
  // against the parent's movement and hold the world position.
  Node& held = scene.CreateNode("Held", &mover);
  scene.CreateNode("Fixer").AddComponent<WhichAllStays>([&](WhichAllStays& w) { w.Stays.push_back(held); });
  auto& list = scene.CreateNode("List").AddComponent<EnemyCountTag>();
  // These nodes are created after the list component, so the list has to be gathered later than
  // the moment the component is added. Of the three the inactive one is left out, which gives 2.
  for (bool active : {true, true, false}) {
    Node& n = scene.CreateNode("Counted");
    n.tag = "EnemyCountTag";
    n.SetActive(active);
  }
  mover.SetPosition({5, 6, 7});
  world.RunFrames(1, kFrame);
  EXPECT_LT(held.Position().Magnitude(), 1e-5f);
  EXPECT_EQ(list.EnemyCount.size(), 2u) << "active tagged objects only";
}

}  // namespace
