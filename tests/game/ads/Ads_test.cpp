// The rewarded ad: loading, offering, showing and reloading it through the
// advertising service, with the local provider and with a scripted one that
// fails when told to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Advertising.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/DisView.h"
#include "game/ads/intView.h"
#include "game/framework/BaseButton.h"

using namespace Brakka;
using namespace Engine;
using namespace Engine::Ads;

namespace {

/// A fake advertising service (this machine has no ad network): answers on the
/// next Update, fails the next load or show when told to, and counts what it was asked.
class ScriptedAdProvider final : public AdProvider {
 public:
  // Shared between the provider and the fixture, so a test can read the requests although the
  // provider itself is handed over to the advertising service.
  struct Tally {
    std::vector<std::string> loads, shows;
  };
  explicit ScriptedAdProvider(std::shared_ptr<Tally> tally) : tally_(std::move(tally)) {}

  // Applies to one request: Load reads the flag and clears it, so the load after it succeeds
  // again. failNextShow works the same way for Show.
  bool failNextLoad = false;
  bool failNextShow = false;
  /// Ends each show as this (when it does not fail).
  ShowCompletion ending = ShowCompletion::Completed;

  void Initialize(const std::string&, bool) override { initialized_ = true; }
  bool IsInitialized() const override { return initialized_; }
  void Load(const std::string& unitId, LoadCallbacks callbacks) override {
    // The request is counted at the call and answered later, so tests can check the loads before a
    // frame has run.
    tally_->loads.push_back(unitId);
    const bool fail = failNextLoad;
    failNextLoad = false;
    // Captures copies, because the answer runs after Load has returned and the caller's string may
    // be gone by then.
    due_.push_back([unitId, callbacks, fail] {
      if (fail) callbacks.failed(unitId, LoadError::NoFill, "no ad to serve");
      else callbacks.loaded(unitId);
    });
  }
  void Show(const std::string& unitId, ShowCallbacks callbacks) override {
    tally_->shows.push_back(unitId);
    const bool fail = failNextShow;
    failNextShow = false;
    // Fixed at the time of the call, so changing the ending afterwards affects later shows and not
    // the one already waiting.
    const ShowCompletion end = ending;
    due_.push_back([unitId, callbacks, fail, end] {
      if (fail) callbacks.failed(unitId, ShowError::VideoPlayerError, "the player stopped");
      else callbacks.completed(unitId, end);
    });
  }
  bool IsShowing() const override { return false; }
  void Update(World&, float) override {
    std::vector<std::function<void()>> now;
    // Empties the queue before running it. An answer may ask for another load or show, which
    // appends to due_; doing that while looping over the same vector could invalidate the loop.
    // The new request waits for the next Update.
    now.swap(due_);
    for (auto& f : now) f();
  }

 private:
  std::shared_ptr<Tally> tally_;
  std::vector<std::function<void()>> due_;
  bool initialized_ = false;
};

struct AdFixture : testing::Test {
  World world;
  ScriptedInput script;
  std::shared_ptr<ScriptedAdProvider::Tally> tally = std::make_shared<ScriptedAdProvider::Tally>();
  // Does not own the provider; the advertising service does. It stays null in tests that skip
  // UseFake and run on the local provider.
  ScriptedAdProvider* fake = nullptr;
  Node& canvas = world.ActiveScene().CreateNode("Canvas");
  Node* buttonNode = nullptr;
  Vessik::UI::ButtonScale* button = nullptr;

  void SetUp() override {
    world.GetModule<InputSystem>().SetSource(&script);
    canvas.AddComponent<Canvas>([](Canvas& c) { c.screenSize = {800, 600}; });
    buttonNode = &world.ActiveScene().CreateNode("WatchAd", &canvas);
    buttonNode->AddComponent<RectTransform>([](RectTransform& t) {
      // Pinned to the canvas's bottom-left corner, so the button covers x 100..300 and y 100..160
      // on screen.
      t.anchorMin = t.anchorMax = t.pivot = {0, 0};
      t.anchoredPosition = {100, 100};
      t.sizeDelta = {200, 60};
    });
    buttonNode->AddComponent<Image>();
    button = &buttonNode->AddComponent<Vessik::UI::ButtonScale>();
  }
  // Call it before MakeView: the view requests its first ad while it is being added, and that
  // request has to reach the fake.
  void UseFake() {
    auto p = std::make_unique<ScriptedAdProvider>(tally);
    // Taken before the move, which leaves p empty.
    fake = p.get();
    world.GetModule<Advertising>().SetProvider(std::move(p));
  }
  // The intView with the game ids goes on first. DisView starts its load as it is added, and the
  // local provider answers a load made before Initialize with INITIALIZE_FAILED.
  DisView& MakeView() {
    Node& n = world.ActiveScene().CreateNode("Ads");
    n.AddComponent<intView>([](intView& v) {
      v._androidGameId = "game-android";
      v._iOsGameId = "game-ios";
    });
    return n.AddComponent<DisView>([&](DisView& d) { d._showAdButton = button; });
  }
  // Each frame counts as a sixtieth of a second, so 60 frames are one second of ad time.
  void Frames(int n) { world.RunFrames(n, 1.0f / 60.0f); }
  // Presses in the next frame and releases in the one after, at the middle of the button, then
  // runs both frames.
  void Click() {
    const uint64_t f = world.Time().frameCount + 1;
    script.At(f).MouseTo({200, 130}).MouseDown();
    script.At(f + 1).MouseUp();
    Frames(2);
  }
};

TEST_F(AdFixture, OnThisDeviceTheAndroidIdsAreUsedAndTheUnitLoadsAtCreation) {
  UseFake();
  LogCapture log;
  DisView& view = MakeView();
  EXPECT_EQ(view._adUnitId, "Rewarded_Android");
  EXPECT_EQ(view.GetNode().GetComponent<intView>()->_gameId, "game-android");
  EXPECT_TRUE(fake->IsInitialized());
  EXPECT_EQ(tally->loads, std::vector<std::string>{"Rewarded_Android"});
  EXPECT_EQ(log.Count(LogLevel::Info, "Loading Ad: Rewarded_Android"), 1);
  EXPECT_FALSE(view.IsShowActionAdded()) << "offered only once loaded";
  // One frame delivers the waiting answer, and with it the offer appears on the button.
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Ad Loaded: Rewarded_Android"), 1);
  EXPECT_TRUE(view.IsShowActionAdded());
}

TEST_F(AdFixture, OneClickShowsOneAdHoweverManyLoadsWereReported) {
  UseFake();
  DisView& view = MakeView();
  Frames(1);
  view.LoadAd();
  view.LoadAd();
  Frames(1);  // three load reports in all
  // However often a load is reported, the button must hold one show action; three would start
  // three shows with one click.
  EXPECT_EQ(button->onClick.Count(), 1u);
  Click();
  EXPECT_EQ(tally->shows.size(), 1u);
  // Three loads came before the click. The show makes it four and the completion five, so the
  // show's answer has to arrive within the two frames that Click runs.
  EXPECT_EQ(tally->loads.size(), 5u) << "the show started the next load, the completed view one more";
}

TEST_F(AdFixture, FailuresAreLoggedAndTheNextShowLoadsAgain) {
  UseFake();
  LogCapture log;
  // Set before the view exists, because the load it should hit happens during MakeView.
  fake->failNextLoad = true;
  DisView& view = MakeView();
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Error loading Ad Unit Rewarded_Android: NO_FILL - no ad to serve"), 1);
  EXPECT_FALSE(view.IsShowActionAdded()) << "nothing to offer";

  view.LoadAd();  // the reload
  Frames(1);
  EXPECT_TRUE(view.IsShowActionAdded());
  fake->failNextShow = true;
  bool after = false;
  // ShowAd also starts a load of its own. That one succeeds, since only the show flag is set.
  view.ShowAd([&] { after = true; });
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - the player stopped"),
            1);
  EXPECT_TRUE(after) << "a failed show still lets the caller go on";
  EXPECT_TRUE(buttonNode->ActiveSelf()) << "the offer stays";
  EXPECT_EQ(tally->loads.size(), 3u) << "creation, the reload, and the one the show started";
}

TEST_F(AdFixture, OnlyACompletedViewHidesTheOffer) {
  UseFake();
  LogCapture log;
  DisView& view = MakeView();
  Frames(1);
  fake->ending = ShowCompletion::Skipped;
  view.ShowAd();
  Frames(1);
  EXPECT_TRUE(buttonNode->ActiveSelf());
  // One load at creation plus one from the show. A skipped ad adds no third and leaves the button
  // visible.
  EXPECT_EQ(tally->loads.size(), 2u) << "only the load the show started";
  fake->ending = ShowCompletion::Completed;
  view.ShowAd();
  Frames(1);
  EXPECT_FALSE(buttonNode->ActiveSelf());
  EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad completed: Rewarded_Android"), 1);
  // The second show brings the count from two to three and its completion to four.
  EXPECT_EQ(tally->loads.size(), 4u) << "the show's load and the completion's";
}

TEST_F(AdFixture, AnswersAfterTheViewWasRemovedAreDroppedButTheCallerHearsTheEnd) {
  UseFake();
  DisView& view = MakeView();
  Frames(1);
  bool after = false;
  view.ShowAd([&] { after = true; });
  view.LoadAd();
  // At this point the show's answer and two loads are still waiting in the provider, with
  // callbacks that came from the view being removed.
  view.GetNode().RemoveNow();  // the menu's scene was replaced by a location meanwhile
  // Starts after the removal, so the messages of the earlier loads do not count.
  LogCapture log;
  Frames(2);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "Ad"), 0) << "no view left to hear the load";
  EXPECT_TRUE(after);
  EXPECT_EQ(button->onClick.Count(), 0u) << "the removed view took its action off the button";
}

TEST_F(AdFixture, TheLocalAdCountsDownRealTimeAndClosesOnlyAtItsEnd) {
  LogCapture log;
  DisView& view = MakeView();
  // No UseFake here, so this is the service's default provider. The cast throws if it is of
  // another type, which fails the test.
  auto& local = dynamic_cast<LocalAdProvider&>(world.GetModule<Advertising>().Provider());
  // Enough frames to cover the loading time, and two more to spare for rounding and delivery.
  Frames(static_cast<int>(local.Settings().loadSeconds * 60) + 2);
  ASSERT_TRUE(view.IsShowActionAdded());
  bool after = false;
  view.ShowAd([&] { after = true; });
  world.Time().timeScale = 0;  // a paused game: the ad runs on real time
  Frames(1);
  Node* ad = local.AdCanvas();
  ASSERT_NE(ad, nullptr);
  Node* close = ad->FindChild("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->ActiveSelf());
  // The countdown rounds up: just after the start slightly less than 5 seconds remain, and after
  // three more seconds slightly less than 2.
  EXPECT_EQ(ad->FindChild("Card/Countdown")->GetComponent<Text>()->text, "Reward in 5 s");
  EXPECT_FALSE(local.Close()) << "not before its end";
  Frames(60 * 3);
  EXPECT_EQ(ad->FindChild("Card/Countdown")->GetComponent<Text>()->text, "Reward in 2 s");
  // The two extra frames carry the ad safely past its 5 seconds, where the close button appears.
  Frames(60 * 2 + 2);
  EXPECT_TRUE(close->ActiveSelf());
  // The end of the countdown is not the end of the show: the caller hears of it after the ad has
  // been closed.
  EXPECT_FALSE(after);
  const uint64_t f = world.Time().frameCount + 1;
  script.At(f).Press(Key::Return);
  Frames(2);
  EXPECT_EQ(local.AdCanvas(), nullptr);
  EXPECT_TRUE(after);
  EXPECT_FALSE(buttonNode->ActiveSelf());
  EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad completed: Rewarded_Android"), 1);
}

TEST_F(AdFixture, TheLocalProviderRefusesWhatARealServiceWould) {
  struct Case {
    bool initialise;
    std::string unit;
    std::string loadError;  // "" when the load succeeds
  } cases[] = {{false, "Rewarded_Android", "INITIALIZE_FAILED"}, {true, "", "INVALID_ARGUMENT"},
               {true, "Rewarded_Android", ""}};
  for (const Case& c : cases) {
    LocalAdProvider local({0, 1, 1000});
    if (c.initialise) local.Initialize("game", true);
    // Stands for no answer yet. It has to differ from the empty string, which means that the load
    // succeeded.
    std::string outcome = "none";
    local.Load(c.unit, {[&](const std::string&) { outcome = ""; },
                        [&](const std::string&, LoadError e, const std::string&) { outcome = ErrorName(e); }});
    EXPECT_EQ(outcome, "none") << "answers come later, never from inside Load";
    local.Update(world, 0.01f);
    EXPECT_EQ(outcome, c.loadError) << c.unit;
  }
  LocalAdProvider local({0, 1, 1000});
  local.Initialize("game", true);
  std::vector<std::string> failures;
  // Only the failure callback is set, and the load below passes none at all, so the provider has
  // to cope with callbacks left unset.
  ShowCallbacks show;
  show.failed = [&](const std::string&, ShowError e, const std::string&) { failures.push_back(ErrorName(e)); };
  local.Show("Rewarded_Android", show);  // nothing loaded
  // The first show was refused for lack of an ad. This load and the update after it make one
  // ready, so that the second show starts and the third meets it on screen.
  local.Load("Rewarded_Android", {});
  local.Update(world, 0.01f);
  local.Show("Rewarded_Android", show);
  local.Show("Rewarded_Android", show);  // while the first is on screen
  local.Update(world, 0.01f);
  EXPECT_EQ(failures, (std::vector<std::string>{"NOT_READY", "ALREADY_SHOWING"}));
  EXPECT_TRUE(local.IsShowing());
}

}  // namespace
