/*
 * Follows UI elements through showing, hiding and subscription, then a button that scales in and
 * an angle helper. Panel writes each lifecycle hook into a journal owned by the fixture, so tests
 * can check the order of hooks as well as the node's active state. Frames are stepped by hand
 * because the finish hooks arrive on later frames, not inside Show or Hide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Layers.h"
#include "game/framework/BaseButton.h"
#include "game/framework/CanvasElement.h"
#include "game/framework/CustomExtensions.h"
#include "game/framework/Events.h"
#include "support/UITestScene.h"

using namespace Vessik::UI;
using Vessik::Core::Event;
using Vessik::Core::Events;

namespace {

class Panel : public CanvasElement {
 public:
  std::vector<std::string>* journal = nullptr;
  void Subscribe() override {
    Note("subscribe");
    // Binds to a static event, so a panel that is removed without Unsubscribe would leave a
    // dangling listener behind.
    Events::GamePaused += Event<>::Listener::Of<&Panel::Show>(this);
  }
  void Unsubscribe() override {
    Note("unsubscribe");
    Events::GamePaused -= Event<>::Listener::Of<&Panel::Show>(this);
  }
  void OnStartShowing() override { Note("startShow"); }
  void OnFinishShowing() override { Note("finishShow"); }
  void OnStartHiding() override { Note("startHide"); }
  void OnFinishHiding() override { Note("finishHide"); }
  void Note(const char* s) {
    if (journal) journal->push_back(s);
  }
};

struct Canvas : UITest::UIScene {
  // The panels write into the journal until they are removed; remove them first.
  ~Canvas() override { world.ActiveScene().Clear(); }
  std::vector<std::string> journal;
  Panel& MakePanel(float showTime, float hideTime) {
    Engine::Node& n = world.ActiveScene().CreateNode("panel", &canvasNode);
    n.layer = Engine::Layers::UI;
    return n.AddComponent<Panel>([&](Panel& p) {
      p.journal = &journal;
      p.showTime = showTime;
      p.hideTime = hideTime;
    });
  }
};

TEST_F(Canvas, ManagerLeavesEveryElementHiddenAndSubscribedThenUnsubscribesAtRemoval) {
  Engine::Node& root = world.ActiveScene().CreateNode("root");
  Engine::Node& a = world.ActiveScene().CreateNode("a", &root);
  Engine::Node& b = world.ActiveScene().CreateNode("b", &a);
  // One element starts inactive and nested, to show that the manager reaches it as well.
  b.SetActive(false);
  for (Engine::Node* n : {&a, &b}) n->AddComponent<Panel>([&](Panel& p) { p.journal = &journal; });
  root.AddComponent<CanvasManager>();
  EXPECT_EQ(journal, (std::vector<std::string>{"subscribe", "subscribe"}));
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
  // The event is shared by the whole process, so the test compares against a count taken here
  // instead of a fixed number.
  int before = Events::GamePaused.SubscriberCount();
  root.RemoveNow();
  EXPECT_EQ(Events::GamePaused.SubscriberCount(), before - 2);
}

TEST_F(Canvas, HideThenShowKeepsTheElementUp) {
  Panel& p = MakePanel(0.2f, 0.3f);
  p.Show();
  p.Hide();
  p.Show();
  world.RunFrames(60);
  EXPECT_TRUE(p.GetNode().ActiveSelf());
  // The second Show must cancel the hide in progress; otherwise its end would switch the panel off
  // after it was shown again.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "finishHide"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "startShow"), 2);
}

TEST_F(Canvas, ZeroShowTimeFinishesOnTheNextFrameNotWithinTheCall) {
  Panel& p = MakePanel(0, 0);
  p.Show();
  // Even at zero duration, code that calls Show can't rely on finishShow having run when it
  // returns.
  EXPECT_EQ(journal, std::vector<std::string>{"startShow"});
  Frame();
  EXPECT_EQ(journal.back(), "finishShow");
}

TEST_F(Canvas, HidingRunsOnRealTimeWhileTheGameIsPaused) {
  Panel& p = MakePanel(0, 0.3f);
  p.InstantShow();
  world.Time().timeScale = 0;
  p.Hide();
  // The hide has to end between the 17th and the 20th frame although the time scale is 0.
  world.RunFrames(17);
  EXPECT_TRUE(p.GetNode().ActiveSelf());
  world.RunFrames(3);
  EXPECT_FALSE(p.GetNode().ActiveSelf());
  EXPECT_EQ(journal.back(), "finishHide");
  journal.clear();
  p.Hide();  // hidden already: nothing runs
  p.InstantHide();
  EXPECT_TRUE(journal.empty());
}

TEST_F(Canvas, ScaleEntranceButtonIgnoresTouchesUntilItsTweenEnds) {
  Engine::Node& n = Element("button", Engine::Rect(100, 100, 200, 100));
  n.layer = Engine::Layers::UI;
  Engine::Node& art = Element("art", n, Engine::Rect(0, 0, 200, 100));
  int clicks = 0;
  auto& button = n.AddComponent<ButtonScale>([&](ButtonScale& b) {
    b.target = art.GetComponent<Engine::Image>();
    b.onClick.Add([&] { ++clicks; });
  });
  button.AnimateScaleShow(0.1f, 0.3f);
  // The button is blocked and its art at zero scale as soon as the call returns, before a frame
  // has run.
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_EQ(art.LocalScale(), Engine::Vector3::Zero());
  OnNextFrame().MouseTo({150, 150}).MouseDown();
  // Press and release fall on successive frames, a full click that must be swallowed while the
  // entrance plays.
  script.At(Next() + 1).MouseUp();
  world.RunFrames(2);
  EXPECT_EQ(clicks, 0);
  world.RunFrames(30);
  EXPECT_TRUE(button.IsInteractable());
  // The art stays out of raycasts even once the button is live, yet the next click still counts.
  EXPECT_FALSE(art.GetComponent<Engine::Image>()->raycastTarget);
  OnNextFrame().MouseDown();
  script.At(Next() + 1).MouseUp();
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST(CustomExtensionsTest, WrapAngle) {
  // Results lie above -180 and up to 180 inclusive: 190 becomes 190 - 360 = -170, 540 loses one
  // turn to give 180, and 180 is kept and not flipped to -180.
  struct Case { float in, out; } cases[] = {{350, -10}, {180, 180}, {540, 180}, {190, -170}, {10, 10}, {0, 0}};
  for (auto c : cases) EXPECT_FLOAT_EQ(Vessik::Core::CustomExtensions::WrapAngle(c.in), c.out) << c.in;
}

}  // namespace
