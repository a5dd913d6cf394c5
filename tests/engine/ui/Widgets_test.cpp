/*
 * Drives buttons, toggles and sliders through scripted mouse and touch input and checks what they
 * report and how they look. A test queues events with OnNextFrame and then calls Frame, which
 * delivers them; a click therefore takes two rounds, one for the press and one for the release.
 * Listeners write into local variables captured by reference, so the order and number of calls can
 * be compared exactly. The remaining tests cover values set from code, faulty settings, and copies
 * spawned while the original is held down.
 */
#include <gtest/gtest.h>

#include "support/UITestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace UITest;

namespace {

using UIWidgets = UIScene;

TEST_F(UIWidgets, ButtonClicksOnlyWhileInteractableAndShowsItsPress) {
  Node& node = Element("Play", {100, 100, 200, 80});
  int clicks = 0;
  Button& button = node.AddComponent<Button>([&](Button& b) { b.onClick.Add([&] { ++clicks; }); });
  Node& label = world.ActiveScene().CreateNode("Label", &node);
  label.AddComponent<Text>([](Text& t) { t.text = "Play"; });  // lets the press through
  Image& image = *node.GetComponent<Image>();

  // The point lies inside the button, which covers x 100..300 and y 100..180. The press gets its
  // own frame so that the pressed state and tint can be seen before the release ends them.
  OnNextFrame().MouseTo({200, 140}).MouseDown();
  Frame();
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image.Tint(), button.pressedTint);
  OnNextFrame().MouseUp();
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.Tint(), Color::White());

  OnNextFrame().MouseDown(MouseButton::Right);
  Frame();
  OnNextFrame().MouseUp(MouseButton::Right);
  Frame();
  EXPECT_EQ(clicks, 1);  // only the left button and fingers click

  button.SetInteractable(false);
  // No frame runs in between: the tint has to change within SetInteractable itself.
  EXPECT_EQ(image.Tint(), button.disabledTint);
  // This touch lies inside the button and would count as a second click if the button were still
  // interactable.
  OnNextFrame().TouchDown(0, {150, 120});
  Frame();
  OnNextFrame().TouchUp(0, {150, 120});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIWidgets, ClickActionsMayChangeTheListWhileItRuns) {
  Node& node = Element("Once", {0, 0, 100, 100});
  std::vector<int> calls;
  Button& button = node.AddComponent<Button>();
  button.onClick.Add([&] {
    calls.push_back(1);
    // Clear drops the very action that is running, and the action then goes on using its captures,
    // so the list has to keep it alive until it returns.
    button.onClick.Clear();
    // Added during the run, this action waits for the next click. The first click therefore
    // records 1 and the second records 3.
    button.onClick.Add([&] { calls.push_back(3); });
  });
  button.onClick.Add([&] { calls.push_back(2); });  // cleared before it runs
  for (int i = 0; i < 2; ++i) {
    OnNextFrame().TouchDown(0, {50, 50});
    Frame();
    OnNextFrame().TouchUp(0, {50, 50});
    Frame();
  }
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(UIWidgets, ToggleFlipsOnClickAndTellsOnlyChanges) {
  Node& node = Element("AutoShoot", {0, 0, 100, 100});
  Node& mark = Element("Check", node, {10, 10, 80, 80}, false);
  std::vector<bool> heard;
  Toggle& toggle = node.AddComponent<Toggle>([&](Toggle& t) {
    t.checkmark = mark.GetComponent<Image>();
    t.onValueChanged.Add([&](bool on) { heard.push_back(on); });
  });
  // A toggle that starts off hides its checkmark on being added, before a frame has run.
  EXPECT_FALSE(mark.GetComponent<Image>()->IsEnabled());

  OnNextFrame().TouchDown(0, {50, 50});
  Frame();
  OnNextFrame().TouchUp(0, {50, 50});
  Frame();
  EXPECT_TRUE(toggle.isOn);
  EXPECT_TRUE(mark.GetComponent<Image>()->IsEnabled());

  toggle.SetIsOn(true);  // no change, no call
  toggle.SetIsOn(false);
  toggle.SetIsOnWithoutNotify(true);
  // The click reports true and SetIsOn(false) reports false. The repeated true and the silent
  // change add nothing, although the silent one does leave the toggle on.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(toggle.isOn);
}

TEST_F(UIWidgets, SliderValueFollowsThePointerAlongItsDirection) {
  // A 200 px slide area at x 100..300; the fill and handle live in it.
  struct Case {
    Slider::Direction direction;
    Vector2 press, dragTo;
    float atPress, atDrag;
  } cases[] = {
      {Slider::Direction::LeftToRight, {150, 20}, {251, 20}, 25, 76},
      {Slider::Direction::LeftToRight, {150, 20}, {900, 20}, 25, 100},  // dragged far past the end
      {Slider::Direction::RightToLeft, {150, 20}, {50, 20}, 75, 100},
      {Slider::Direction::BottomToTop, {150, 10}, {150, 30}, 25, 75},
  };
  // The value is the pointer's share of the area, turned round for RightToLeft. A press at x = 150
  // is 50 of 200 pixels, so 25 or, reversed, 75. The drag to 251 gives 75.5, which whole numbers
  // round to 76. BottomToTop measures the 40 pixel height, so y = 10 gives 25.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Node& node = Element("Sensitivity", {100, 0, 200, 40});
    Node& area = Element("Area", node, {0, 0, 200, 40}, false);
    Node& fill = Element("Fill", area, {0, 0, 0, 0}, false);
    Node& handle = Element("Handle", area, {0, 0, 20, 20});
    std::vector<float> heard;
    Slider& slider = node.AddComponent<Slider>([&](Slider& s) {
      s.minValue = 0;
      s.maxValue = 100;
      s.wholeNumbers = true;
      s.direction = c.direction;
      s.fillRect = fill.GetComponent<RectTransform>();
      s.handleRect = handle.GetComponent<RectTransform>();
      s.onValueChanged.Add([&](float v) { heard.push_back(v); });
    });

    OnNextFrame().TouchDown(0, c.press);
    Frame();
    EXPECT_EQ(slider.value, c.atPress);
    OnNextFrame().TouchMove(0, c.dragTo);
    Frame();
    OnNextFrame().TouchUp(0, c.dragTo);
    Frame();
    EXPECT_EQ(slider.value, c.atDrag);
    // Exactly two reports: the release at the last drag position changes nothing and must not add
    // a third.
    EXPECT_EQ(heard, (std::vector<float>{c.atPress, c.atDrag}));
    // The next case puts its slider in the same place, so this one has to be gone before the next
    // touch.
    node.RemoveNow();
  }
}

TEST_F(UIWidgets, SliderMovesItsFillAndHandle) {
  Node& node = Element("Progress", {0, 0, 400, 20});
  Node& fill = Element("Fill", node, {0, 0, 0, 0}, false);
  Node& handle = Element("Handle", node, {0, 0, 10, 10}, false);
  Slider& slider = node.AddComponent<Slider>([&](Slider& s) {
    s.maxValue = 100;
    s.value = 40;
    s.fillRect = fill.GetComponent<RectTransform>();
    s.handleRect = handle.GetComponent<RectTransform>();
  });
  RectTransform& f = *fill.GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(f.anchorMax.x, 0.4f);  // placed when it starts
  f.anchorMax.y = 1;                     // the fill spans the height in the scene
  // The fill runs from the start of the area to the value and the handle sits at its end: 99 of
  // 100 puts both at 0.99, and 0.99 of the 400 pixel parent is 396.
  slider.SetValueWithoutNotify(99);
  EXPECT_FLOAT_EQ(f.anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(f.anchorMax.x, 0.99f);
  EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.99f);
  EXPECT_NEAR(f.GetRect().width, 396, 1e-3f);
  EXPECT_NEAR(slider.NormalizedValue(), 0.99f, 1e-6f);
}

TEST_F(UIWidgets, SetUpMistakesAreLoggedAndCorrected) {
  LogCapture log;
  Node& node = Element("Widget", {0, 0, 10, 10});
  Slider& slider = node.AddComponent<Slider>([](Slider& s) {
    s.minValue = 10;
    s.maxValue = 2;
    s.value = 50;
  });
  EXPECT_EQ(slider.minValue, 2);
  EXPECT_EQ(slider.maxValue, 10);
  // The value is limited to the range after the swap: 50 lies above 2..10 and becomes 10.
  EXPECT_EQ(slider.value, 10);
  EXPECT_EQ(log.Count(LogLevel::Error, "Slider: minValue of 'Widget' is above its maxValue; the two are swapped."), 1);

  Text& text = node.AddComponent<Text>([](Text& t) { t.fontSize = 0; });
  EXPECT_EQ(text.fontSize, 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Text: fontSize of 'Widget'"), 1);

  Node& bar = world.ActiveScene().CreateNode("Bar", &canvasNode);
  Image& image = bar.AddComponent<Image>([](Image& i) {
    i.fillMethod = Image::FillMethod::Horizontal;
    i.fillAmount = 1.5f;
    i.fillOrigin = 3;
  });
  // Both are brought into range: the amount ends at 1, and origin 3 becomes 1 for a horizontal
  // fill.
  EXPECT_EQ(image.fillAmount, 1.0f);
  EXPECT_EQ(image.fillOrigin, 1);

  Node& other = world.ActiveScene().CreateNode("Other");
  Canvas& canvas = other.AddComponent<Canvas>([](Canvas& c) { c.scaleFactor = 0; });
  EXPECT_EQ(canvas.scaleFactor, 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Canvas: scaleFactor of 'Other'"), 1);
}

TEST_F(UIWidgets, SpawnedCopiesPointAtTheirOwnPartsAndStartUnpressed) {
  Node& original = Element("Template", {0, 0, 100, 100});
  Node& mark = Element("Check", original, {0, 0, 10, 10}, false);
  Toggle& toggle = original.AddComponent<Toggle>([&](Toggle& t) { t.checkmark = mark.GetComponent<Image>(); });
  OnNextFrame().TouchDown(0, {50, 50});
  Frame();
  ASSERT_TRUE(toggle.IsPressed());

  // Spawned while the original is held down, so a plain copy of its state would carry over the
  // press and the pressed tint.
  Node& copy = world.ActiveScene().Spawn(original, &canvasNode);
  Toggle& copied = *copy.GetComponent<Toggle>();
  // References to parts inside the original have to be redirected to the matching parts of the
  // copy; otherwise clicking the copy would switch the original's checkmark.
  EXPECT_EQ(copied.checkmark.Get(), copy.FindChild("Check")->GetComponent<Image>());
  EXPECT_EQ(copied.targetGraphic.Get(), copy.GetComponent<Image>());
  EXPECT_FALSE(copied.IsPressed());
  EXPECT_EQ(copy.GetComponent<Image>()->Tint(), Color::White());
}

}  // namespace
