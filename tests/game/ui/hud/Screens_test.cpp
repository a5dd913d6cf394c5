// The pause, finish and loading screens, played through their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseButton.h"
#include "game/framework/BaseText.h"
#include "game/framework/Events.h"
#include "game/ui/hud/Downloading.h"
#include "game/ui/hud/Finish.h"
#include "game/ui/hud/Pause.h"
#include "game/ui/hud/PlayerCrosshair.h"
#include "support/EventJournal.h"
#include "HudTestScene.h"

using namespace Brakka;
using namespace Brakka::UI;
using Engine::Key;
using Vessik::Core::Events;

namespace {

// The arena with two records added: the journal counts the requests and announcements the buttons
// lead to, and `loads` lists the names of scenes loaded during the test. Input is scripted for
// coming frames, so a click or key press takes effect only as those frames run.
struct Screens : HudTest::Arena {
  TestSupport::EventJournal journal{{&Events::GameReplayRequested, &Events::GameLoadHomeSceneRequested,
                                     &Events::GameReplay, &Events::GameLoadHomeScene, &Events::GameResumed}};
  std::vector<std::string> loads;
  int token = 0;

  void SetUp() override {
    // The arena is loaded before the listener is added, so its first load is not in `loads` and
    // the tests can compare the list exactly.
    HudTest::Arena::SetUp();
    token = world.Scenes().AddSceneLoadedListener([this](Engine::Scene& s) { loads.push_back(s.Name()); });
  }
  void TearDown() override {
    // The listener holds `this` and writes to `loads`, which is destroyed before the world in the
    // base class, so it must be taken off first.
    world.Scenes().RemoveSceneLoadedListener(token);
    HudTest::Arena::TearDown();
  }
  void Click(const Engine::Node& button) {
    const Engine::Vector2 at = HudTest::ScreenCentre(button);
    // Both halves are scheduled before any frame runs, because Next() moves on with the frame
    // count. At frame 30 the press falls on 31 and the release on 32, and the two frames run below
    // play them.
    script.At(Next()).MouseTo(at).MouseDown();
    script.At(Next() + 1).MouseUp();
    world.RunFrames(2);
  }
  void PressEscape() {
    script.At(Next()).Press(Key::Escape);
    script.At(Next() + 1).Release(Key::Escape);
    // One frame more than the press and release need, so the response to the key has had time to
    // show.
    world.RunFrames(3);
  }
};

TEST_F(Screens, ResumeFromThePauseScreenBringsTheDisplayBack) {
  auto* pause = Find<Pause>();
  auto* crosshair = Find<PlayerCrosshair>();
  PressEscape();
  ASSERT_TRUE(HudTest::Shown(pause));
  EXPECT_FALSE(HudTest::Shown(crosshair));
  Click(*world.ActiveScene().FindIncludingInactive("Resume"));
  // Gives the pause screen time to fade out and the display to return before visibility is
  // checked.
  world.RunFrames(20);
  EXPECT_EQ(journal.CountOf("GameResumed"), 1);
  EXPECT_FALSE(HudTest::Shown(pause));
  EXPECT_TRUE(HudTest::Shown(crosshair));
  EXPECT_EQ(world.Time().timeScale, 1);
}

// One real click starts the replay; further clicks on either button, before and after another
// frame, must change nothing.
TEST_F(Screens, ReplayFromThePauseLoadsTheSceneOnceHoweverOftenItIsClicked) {
  auto* pause = Find<Pause>();
  auto* loading = Find<Downloading>();
  PressEscape();
  const Engine::Node& replay = *world.ActiveScene().FindIncludingInactive("Replay");
  const Engine::Vector2 at = HudTest::ScreenCentre(replay);
  script.At(Next()).MouseTo(at).MouseDown();
  script.At(Next() + 1).MouseUp();
  world.RunFrames(2);
  EXPECT_TRUE(HudTest::Shown(loading)) << "the loading screen takes over";
  EXPECT_EQ(loading->progressText->GetTextComponent()->text.back(), '%');
  // More clicks reach the pause screen's buttons while it fades out.
  auto& replayButton = *replay.GetComponent<Vessik::UI::BaseButton>();
  auto& homeButton = *world.ActiveScene().FindIncludingInactive("Home")->GetComponent<Vessik::UI::BaseButton>();
  // The handlers are invoked directly, so the clicks arrive whether or not the fading screen still
  // takes the pointer.
  replayButton.onClick.Invoke();
  homeButton.onClick.Invoke();
  world.RunFrames(1);
  replayButton.onClick.Invoke();
  world.RunFrames(30);
  // Three replay clicks and one on Home come down to a single replay request and no request for
  // home: the first choice wins.
  EXPECT_EQ(journal.CountOf("GameReplayRequested"), 1);
  EXPECT_EQ(journal.CountOf("GameLoadHomeSceneRequested"), 0);
  EXPECT_EQ(journal.CountOf("GameReplay"), 1);
  EXPECT_EQ(loads, std::vector<std::string>{"Arena"}) << "the same scene, once";
  // Only the addresses are compared; the old screen is not touched after its scene has gone.
  EXPECT_EQ(Find<Pause>() == pause, false) << "a new scene with its own screens";
  EXPECT_EQ(world.Time().timeScale, 1);
}

TEST_F(Screens, AfterDeathTheFinishScreenSendsTheGameHome) {
  PressEscape();
  player->Die();
  world.RunFrames(30);
  auto* finish = Find<Finish>();
  EXPECT_TRUE(HudTest::Shown(finish));
  EXPECT_FALSE(HudTest::Shown(Find<Pause>())) << "dying while paused leaves only the finish screen";
  // The button is looked up under the finish screen, since the pause screen has a "Home" of its
  // own.
  Click(*world.ActiveScene().FindIncludingInactive("FinishScreen")->FindChild("Home"));
  world.RunFrames(1);
  EXPECT_FALSE(HudTest::Shown(finish)) << "gone as the load starts";
  EXPECT_TRUE(HudTest::Shown(Find<Downloading>()));
  world.RunFrames(30);
  EXPECT_EQ(journal.CountOf("GameLoadHomeSceneRequested"), 1);
  // Exactly one load, of the menu; the arena is not loaded again on the way.
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

using Loading = HudTest::HudOnly;

TEST_F(Loading, TheBarAndLabelCountUpForASecondAndNeverReachAHundred) {
  Load();
  Events::GameReplay.Call();  // as the controller announces it; no load follows here
  Downloading* d = hud.downloading;
  ASSERT_TRUE(HudTest::Shown(d));
  Engine::Text* label = d->progressText->GetTextComponent();
  // Checked before any frame runs, so the announcement itself must reset the label.
  EXPECT_EQ(label->text, "0%");
  auto holderX = [&] {
    return d->progressTextHolder->GetNode().GetComponent<Engine::RectTransform>()->anchoredPosition.x;
  };
  Seconds(0.5f);
  // stoi stops at the percent sign, so "50%" gives 50. The label holds whole numbers, hence the
  // small tolerance when it is compared with the fill below.
  const int percent = std::stoi(label->text);
  EXPECT_NEAR(percent, 50, 3);
  EXPECT_NEAR(d->foreground->fillAmount, percent / 100.0f, 0.02f);
  // The label's holder travels with the end of the bar over a width of 550: at a fill of 0.5 it is
  // at 275.
  EXPECT_NEAR(holderX(), d->foreground->fillAmount * 550, 1e-3f);
  Seconds(1.0f);
  const int last = std::stoi(label->text);
  // At 60 frames a second the last frame short of a full second is 59/60, about 98.3%.
  EXPECT_GE(last, 98) << "the last frame before one second";
  EXPECT_LE(last, 99);
  EXPECT_LT(holderX(), 550);
  // Another second changes nothing, so the bar neither starts over nor creeps up to 100 while a
  // long load goes on.
  Seconds(1.0f);
  EXPECT_EQ(std::stoi(label->text), last) << "it stops there";
}

}  // namespace
