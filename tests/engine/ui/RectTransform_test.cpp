/*
 * Checks how a rectangle's anchors, pivot, position and size turn into screen pixels, and how
 * screen points turn back into local ones. Place builds an element under a given parent and
 * ExpectRect compares the result within a thousandth of a pixel. The tests share a scene whose
 * canvas is 800 x 600 with y growing upwards, and the expected numbers rest on that size. Later
 * tests add nesting, node and canvas scale, rotation, and the cases in which conversion has to
 * refuse.
 */
#include <gtest/gtest.h>

#include "support/UITestScene.h"
#include "engine/math/Quaternion.h"

using namespace UITest;

namespace {

using UILayout = UIScene;

void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The parent needs a canvas above it for the rectangle to resolve; the test with the loose node
// relies on the opposite. Position and size are in canvas units, which equal pixels until a canvas
// scale is set.
Node& Place(World& world, Node& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size) {
  Node& n = world.ActiveScene().CreateNode("E", &parent);
  n.AddComponent<RectTransform>([&](RectTransform& t) {
    t.anchorMin = aMin;
    t.anchorMax = aMax;
    t.pivot = pivot;
    t.anchoredPosition = pos;
    t.sizeDelta = size;
  });
  return n;
}

TEST_F(UILayout, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    Vector2 aMin, aMax, pivot, pos, size;
    Rect screen;
  } cases[] = {
      {"pinned at the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
      {"pinned bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"pinned top-right, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540, 100, 50}},
      {"pivot at the left edge", {.5f, .5f}, {.5f, .5f}, {0, .5f}, {0, 0}, {100, 50}, {400, 275, 100, 50}},
      {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
      {"stretched along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-100, 40}, {50, 10, 700, 40}},
      {"upper-right quarter, moved", {.5f, .5f}, {1, 1}, {.5f, .5f}, {5, -5}, {0, 0}, {405, 295, 400, 300}},
  };
  // The anchors span a part of the parent, and size is added to that span. With margins, 800 - 20
  // gives 780 and 600 - 40 gives 560, centred at (400, 300), so the corner is (10, 20). Pinned
  // top-right, the pivot sits at (790, 590), and taking off 100 x 50 gives (690, 540).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& n = Place(world, canvasNode, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    const RectTransform& rt = *n.GetComponent<RectTransform>();
    ExpectRect(rt.GetRect(), c.screen);
    const Rect local = rt.GetLocalRect();
    // The local rectangle has its origin at the pivot, so a centred 100 x 50 element starts at
    // (-50, -25). Comparing it with the screen size works because neither the nodes nor the canvas
    // are scaled here.
    ExpectRect(local, {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height});
    n.RemoveNow();
  }
}

TEST_F(UILayout, NestingNodeScaleAndCanvasScaleCompose) {
  // A 400 x 200 panel in the middle, a child filling its right half.
  Node& panel = Place(world, canvasNode, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 200});
  // The panel covers x 200..600 and y 200..400, so anchors from half to full width leave x
  // 400..600 at full height.
  Node& half = Place(world, panel, {.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  ExpectRect(half.GetComponent<RectTransform>()->GetRect(), {400, 200, 200, 200});

  // Scaling the panel about its pivot (the screen centre) takes the child along.
  panel.SetLocalScale({0.5f, 0.5f, 1});
  // The child's left edge lies on the scaling centre x = 400 and stays; its bottom moves from 200
  // to 250, halfway to 300.
  ExpectRect(half.GetComponent<RectTransform>()->GetRect(), {400, 250, 100, 100});
  // Restored because the next expectation needs the panel at its full 400 x 200.
  panel.SetLocalScale({1, 1, 1});

  // A node without a rectangle passes its parent's rectangle through.
  Node& group = world.ActiveScene().CreateNode("Group", &panel);
  Node& inGroup = Place(world, group, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  ExpectRect(inGroup.GetComponent<RectTransform>()->GetRect(), {200, 200, 400, 200});

  // Designed for 400 x 300 units on an 800 x 600 screen: two pixels per unit.
  canvasNode.GetComponent<Canvas>()->referenceResolution = {400, 300};
  EXPECT_FLOAT_EQ(canvasNode.GetComponent<Canvas>()->ScaleFactor(), 2.0f);
  Node& corner = Place(world, canvasNode, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});
  ExpectRect(corner.GetComponent<RectTransform>()->GetRect(), {20, 20, 200, 100});
  // The local rectangle stays in canvas units, while the same element covers 200 x 100 pixels on
  // screen.
  ExpectRect(corner.GetComponent<RectTransform>()->GetLocalRect(), {0, 0, 100, 50});
}

TEST_F(UILayout, ScreenPointsConvertToPointsRelativeToThePivot) {
  // A 200 x 100 stick base with its pivot at its centre, centred at (200, 150).
  Node& base = Place(world, canvasNode, {0, 0}, {0, 0}, {.5f, .5f}, {200, 150}, {200, 100});
  const RectTransform& rt = *base.GetComponent<RectTransform>();
  struct Case {
    Vector2 screen, local;
  } cases[] = {
      {{200, 150}, {0, 0}},      // the pivot
      {{250, 175}, {50, 25}},    // inside
      {{200, 330}, {0, 180}},    // far above the top: converts, just outside
      {{-100, 100}, {-300, -50}},  // off the screen to the left
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a call that returns true without writing its
    // result fails.
    Vector2 local{-1, -1};
    EXPECT_TRUE(ScreenPointToLocalPointInRectangle(rt, c.screen, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
  }
  // Conversion and containment are separate questions: the base ends at y = 200, so this point
  // converted above yet is not inside.
  EXPECT_FALSE(rt.ContainsScreenPoint({200, 330}));
  EXPECT_TRUE(rt.ContainsScreenPoint({299, 199}));

  // Turned a quarter to the left and doubled: screen right is the base's down.
  base.SetLocalRotation(Quaternion::Euler(0, 0, 90));
  base.SetLocalScale({2, 2, 1});
  Vector2 local;
  // The point is 40 pixels right of the pivot. Undoing the quarter turn gives (0, -40), and
  // undoing the doubling gives (0, -20).
  ASSERT_TRUE(rt.ScreenToLocal({240, 150}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, -20, 1e-3f);
  Vector2 back;
  ASSERT_TRUE(rt.LocalToScreen(local, back));
  EXPECT_NEAR(back.x, 240, 1e-3f);
  EXPECT_NEAR(back.y, 150, 1e-3f);
}

TEST_F(UILayout, DegenerateRectanglesAndNodesOutsideACanvasDoNotConvert) {
  const Vector2 untouched{7, 7};
  auto converts = [&](const RectTransform& rt) {
    Vector2 local = untouched;
    const bool ok = ScreenPointToLocalPointInRectangle(rt, {10, 10}, local);
    // A refused conversion has to leave the caller's output as it was.
    EXPECT_EQ(local, untouched);
    return ok;
  };
  Node& flat = Place(world, canvasNode, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {100, 0});
  EXPECT_FALSE(converts(*flat.GetComponent<RectTransform>()));

  Node& squashed = Place(world, canvasNode, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {100, 100});
  // With a zero x scale, every local x lands on the same screen column, so there is no single way
  // back.
  squashed.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(converts(*squashed.GetComponent<RectTransform>()));

  Node& loose = world.ActiveScene().CreateNode("Loose");
  Node& orphan = Place(world, loose, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {100, 100});
  EXPECT_FALSE(converts(*orphan.GetComponent<RectTransform>()));
  EXPECT_EQ(orphan.GetComponent<RectTransform>()->GetRect(), Rect{});
  EXPECT_EQ(orphan.GetComponent<RectTransform>()->GetCanvas(), nullptr);
}

TEST_F(UILayout, CanvasFollowsTheWindowUnlessItsSizeIsSet) {
  Canvas& own = *canvasNode.GetComponent<Canvas>();
  Node& other = world.ActiveScene().CreateNode("Follows");
  Canvas& follows = other.AddComponent<Canvas>();
  // The window changes after both canvases exist, so the following canvas has to pick up the new
  // size while the one with a set size keeps 800 x 600.
  input.SetScreenSize({1024, 768});
  EXPECT_EQ(follows.ScreenSize(), Vector2(1024, 768));
  EXPECT_EQ(own.ScreenSize(), Vector2(800, 600));
  Node& full = Place(world, other, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  ExpectRect(full.GetComponent<RectTransform>()->GetRect(), {0, 0, 1024, 768});
}

}  // namespace
