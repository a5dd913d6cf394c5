#include <gtest/gtest.h>

#include "support/UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace UITest;

namespace {

using UIPointer = UIScene;

TEST_F(UIPointer, ClickIsDownAndUpOnTheSameElement) {
  Listen(Element("A", {0, 0, 100, 100}));
  Listen(Element("B", {200, 0, 100, 100}));

  OnNextFrame().MouseTo({50, 50}).MouseDown();
  Frame();
  EXPECT_EQ(Take(), (Lines{"A enter", "A down"}));
  OnNextFrame().MouseUp();
  Frame();
  EXPECT_EQ(Take(), (Lines{"A up", "A click"}));

  // Down on A, up on B: A hears its release (and, having been dragged, the
  // drag), nobody clicks.
  OnNextFrame().MouseDown().MouseTo({250, 50}).MouseUp();
  Frame();
  EXPECT_EQ(Take(), (Lines{"A down", "A exit", "B enter", "A begin", "A drag", "A up", "A end"}));

  // A finger enters when it touches and exits after it lifts; moving a little
  // within the element still clicks.
  OnNextFrame().TouchDown(4, {210, 10});
  Frame();
  OnNextFrame().TouchUp(4, {220, 20});
  Frame();
  EXPECT_EQ(Take(), (Lines{"B enter#4", "B down#4", "B begin#4", "B drag#4", "B up#4", "B click#4", "B end#4",
                           "B exit#4"}));
}

TEST_F(UIPointer, TheTopmostCatchingElementIsTheTarget) {
  Node& below = Element("Below", {0, 0, 200, 200});
  Listen(below);
  Node& above = Element("Above", {50, 50, 200, 200}, /*catches=*/false);  // a later sibling
  Listen(above);
  Node& label = world.ActiveScene().CreateNode("Label", &above);
  label.AddComponent<Text>([](Text& t) { t.text = "not in the way"; });

  auto pressAt = [&](Vector2 p) {
    OnNextFrame().TouchDown(0, p);
    Frame();
    OnNextFrame().TouchUp(0, p);
    Frame();
    Node* target = log.empty() ? nullptr : (log[0].starts_with("Above") ? &above : &below);
    Take();
    return target;
  };
  EXPECT_EQ(pressAt({100, 100}), &below);  // the image above does not catch: it lets the press through

  above.GetComponent<Image>()->raycastTarget = true;
  EXPECT_EQ(pressAt({100, 100}), &above);  // later sibling over earlier
  EXPECT_EQ(pressAt({25, 25}), &below);    // only the lower one is there

  below.SetSiblingIndex(1);  // now drawn last
  EXPECT_EQ(pressAt({100, 100}), &below);

  below.GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(pressAt({100, 100}), &above);
  above.SetActive(false);
  EXPECT_EQ(pressAt({100, 100}), nullptr);
  EXPECT_EQ(ui.Raycast({100, 100}), nullptr);
}

TEST_F(UIPointer, HigherCanvasSortOrderWinsWhateverTheOrderOfCreation) {
  Listen(Element("Low", {0, 0, 100, 100}));
  Node& second = world.ActiveScene().CreateNode("Second");
  Canvas& overlay = second.AddComponent<Canvas>([](Canvas& c) {
    c.screenSize = {800, 600};
    c.sortOrder = -1;
  });
  Listen(Element("High", second, {0, 0, 100, 100}));
  EXPECT_EQ(ui.Raycast({50, 50})->name, "Low");
  overlay.sortOrder = 5;
  EXPECT_EQ(ui.Raycast({50, 50})->name, "High");
  overlay.sortOrder = 0;  // a tie: the canvas enabled later is on top
  EXPECT_EQ(ui.Raycast({50, 50})->name, "High");

  // A canvas inside another is drawn with its parent, not as a layer of its own.
  world.ActiveScene().CreateNode("Nested", &canvasNode).AddComponent<Canvas>();
  std::vector<Canvas*> order;
  ui.CanvasesInDrawOrder(order);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.back(), &overlay);
}

TEST_F(UIPointer, EventsBubbleToTheNearestAncestorThatHandlesThem) {
  Node& outer = Element("Outer", {0, 0, 300, 300});
  Listen(outer);
  Node& button = Element("Button", outer, {0, 0, 200, 200});
  Listen(button);
  Element("Icon", button, {10, 10, 50, 50});  // catches, handles nothing

  OnNextFrame().TouchDown(1, {20, 20});
  Frame();
  OnNextFrame().TouchUp(1, {20, 20});
  Frame();
  EXPECT_EQ(Take(), (Lines{"Button enter#1", "Outer enter#1", "Button down#1", "Button up#1", "Button click#1",
                           "Button exit#1", "Outer exit#1"}));
}

TEST_F(UIPointer, DragDeltasGoToTheElementTheDragStartedOn) {
  Recorder& pad = Listen(Element("Pad", {0, 0, 100, 100}));
  Listen(Element("Other", {200, 0, 100, 100}));

  // Down at (50, 50), then three moves of 60 px to the right, leaving the pad
  // for the other element, then a still frame, then the lift.
  const uint64_t start = Next();
  script.At(start).TouchDown(2, {50, 50});
  script.At(start + 1).TouchMove(2, {80, 50}).TouchMove(2, {110, 50});
  script.At(start + 2).TouchMove(2, {170, 50});
  script.At(start + 3).TouchMove(2, {230, 50});
  script.At(start + 5).TouchUp(2, {230, 50});
  for (int i = 0; i < 6; ++i) Frame();

  EXPECT_EQ(Take(), (Lines{"Pad enter#2", "Pad down#2", "Pad exit#2", "Pad begin#2", "Pad drag#2", "Pad drag#2",
                           "Other enter#2", "Pad drag#2", "Pad up#2", "Pad end#2", "Other exit#2"}));
  ASSERT_EQ(pad.drags.size(), 3u);
  const Vector2 deltas[] = {{60, 0}, {60, 0}, {60, 0}};
  const Vector2 positions[] = {{110, 50}, {170, 50}, {230, 50}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pad.drags[i].delta, deltas[i]);
    EXPECT_EQ(pad.drags[i].position, positions[i]);
    EXPECT_EQ(pad.drags[i].pressPosition, Vector2(50, 50));
    EXPECT_EQ(pad.drags[i].pointerId, 2);
  }
}

TEST_F(UIPointer, EnterAndExitFollowTheMouseAcrossNestedElements) {
  Node& a = Element("A", {0, 0, 200, 200});
  Listen(a);
  Listen(Element("Inner", a, {0, 0, 50, 50}));
  Listen(Element("B", {300, 0, 100, 100}));
  const struct Step {
    Vector2 to;
    Lines heard;
  } steps[] = {
      {{500, 500}, {}},
      {{100, 100}, {"A enter"}},
      {{25, 25}, {"Inner enter"}},  // A is still under the pointer: no exit for it
      {{350, 50}, {"Inner exit", "A exit", "B enter"}},
      {{360, 60}, {}},
      {{700, 50}, {"B exit"}},
  };
  for (const Step& s : steps) {
    OnNextFrame().MouseTo(s.to);
    Frame();
    EXPECT_EQ(Take(), s.heard) << "to " << s.to.x << "," << s.to.y;
  }
  EXPECT_FALSE(ui.IsPointerOverUI());
  OnNextFrame().MouseTo({30, 30});
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUI());
  EXPECT_EQ(ui.HoveredElement()->name, "Inner");
}

TEST_F(UIPointer, SeveralFingersAreTrackedApart) {
  Recorder& stick = Listen(Element("Stick", {0, 0, 200, 200}));
  Listen(Element("Fire", {600, 0, 200, 200}));

  OnNextFrame().TouchDown(0, {100, 100});
  Frame();
  OnNextFrame().TouchDown(1, {700, 100}).TouchMove(0, {120, 100});
  Frame();
  OnNextFrame().TouchUp(1, {700, 100}).TouchMove(0, {140, 110});
  Frame();
  OnNextFrame().TouchUp(0, {140, 110});
  Frame();
  EXPECT_EQ(Take(), (Lines{"Stick enter#0", "Stick down#0",                                       //
                           "Stick begin#0", "Stick drag#0", "Fire enter#1", "Fire down#1",        //
                           "Stick drag#0", "Fire up#1", "Fire click#1", "Fire exit#1",            //
                           "Stick up#0", "Stick click#0", "Stick end#0", "Stick exit#0"}));
  ASSERT_EQ(stick.drags.size(), 2u);
  EXPECT_EQ(stick.drags[1].delta, Vector2(20, 10));
}

TEST_F(UIPointer, LockingTheCursorEndsItsPressWithoutAClick) {
  Listen(Element("A", {0, 0, 100, 100}));
  OnNextFrame().MouseTo({50, 50}).MouseDown();
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUI());
  input.LockCursor();
  Frame();
  EXPECT_EQ(Take(), (Lines{"A enter", "A down", "A up", "A exit"}));
  EXPECT_FALSE(ui.IsPointerOverUI());
  OnNextFrame().MouseUp();  // released later while locked: nothing more
  Frame();
  EXPECT_TRUE(Take().empty());
}

/// Removes its node when pressed; hides another node when the pointer enters.
class Vanisher : public Behaviour, public IPointerDownHandler, public IPointerEnterHandler {
 public:
  Ref<Node> hideOnEnter;
  void OnPointerDown(const PointerEvent&) override { GetNode().RemoveNow(); }
  void OnPointerEnter(const PointerEvent&) override {
    if (Node* n = hideOnEnter.Get()) n->SetActive(false);
  }
};

TEST_F(UIPointer, HandlersMayRemoveOrHideElementsMidEvent) {
  Node& parent = Element("Parent", {0, 0, 300, 300});
  Listen(parent);
  Node& doomed = Element("Doomed", parent, {0, 0, 100, 100});
  Listen(doomed);
  doomed.AddComponent<Vanisher>();
  Node& sibling = Element("Sibling", {400, 0, 100, 100});
  Listen(sibling);
  sibling.AddComponent<Vanisher>([&](Vanisher& v) { v.hideOnEnter = &sibling; });

  OnNextFrame().TouchDown(0, {50, 50});
  Frame();
  OnNextFrame().TouchMove(0, {60, 60});
  Frame();
  OnNextFrame().TouchUp(0, {60, 60});
  Frame();
  // The pressed element is gone: its release goes nowhere; the parent, now the
  // target, hears the lift's exit.
  const Lines heard = Take();
  EXPECT_EQ(heard.front(), "Doomed enter#0");
  EXPECT_EQ(heard.back(), "Parent exit#0");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Doomed up#0"), 0);

  OnNextFrame().MouseTo({450, 50});
  Frame();
  OnNextFrame().MouseTo({460, 50});
  Frame();
  EXPECT_EQ(Take(), (Lines{"Sibling enter"}));  // hid itself on entering; its exit was never heard
  EXPECT_FALSE(ui.IsPointerOverUI());
}

struct LaterStage : Module {
  explicit LaterStage(World&) {}
  int Order() const override { return 50; }
  int frames = 0;
  void PlatformEvents() override { ++frames; }
};
template <int N>
struct FirstUsedOnClick : Module {
  explicit FirstUsedOnClick(World&) {}
};

TEST_F(UIPointer, AClickMayBeTheFirstUseOfAnEngineModule) {
  // A handler that brings up modules (a click playing the first sound) while the
  // modules' stage is running must not disturb the stage.
  LaterStage& later = world.GetModule<LaterStage>();
  Node& node = Element("Sound", {0, 0, 100, 100});
  node.AddComponent<Button>([&](Button& b) {
    b.onClick.Add([&] {
      world.GetModule<FirstUsedOnClick<1>>();
      world.GetModule<FirstUsedOnClick<2>>();
      world.GetModule<FirstUsedOnClick<3>>();
    });
  });
  OnNextFrame().TouchDown(0, {5, 5});
  Frame();
  OnNextFrame().TouchUp(0, {5, 5});
  Frame();
  EXPECT_EQ(later.frames, 2);
  EXPECT_NE(world.FindModule<FirstUsedOnClick<3>>(), nullptr);
}

}  // namespace
