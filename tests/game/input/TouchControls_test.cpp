// The three touch controls under scripted fingers: the look area, the movement
// stick and the hold-to-repeat button, alone and several at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/framework/Events.h"
#include "game/input/PointerStay.h"
#include "game/input/Touchpad.h"
#include "game/input/VirtualJoystick.h"
#include "support/TempDir.h"
#include "support/UITestScene.h"

using namespace Brakka;
using Engine::Vector2;
using Vessik::Core::Events;

namespace {

class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("touch-controls");
    setenv("BRAKKA_PREFERENCES", (dir_->Path() / "preferences.json").string().c_str(), 1);
  }

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
};
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

constexpr float kPerPixel = Touchpad::DragScale * 20;  // the default sensitivity

struct TouchControls : UITest::UIScene {
  // Look area on the right half, stick on the left (centre 200, 200, radius 100), fire button above it.
  Engine::Node& padNode = Element("Pad", Engine::Rect(400, 0, 400, 600));
  Touchpad& pad = padNode.AddComponent<Touchpad>();
  Engine::Node& stickNode = Centred("Stick", {200, 200}, 200);
  Engine::Node& knobNode = Centred("Knob", {0, 0}, 80, &stickNode);
  VirtualJoystick& stick = stickNode.AddComponent<VirtualJoystick>([&](VirtualJoystick& j) {
    j._imgBackground = stickNode.GetComponent<Engine::Image>();
    j._imgJoystick = knobNode.GetComponent<Engine::Image>();
  });
  int shots = 0;
  Engine::Node& fireNode = Element("Fire", Engine::Rect(100, 420, 100, 100));
  PointerStay& fire =
      fireNode.AddComponent<PointerStay>([&](PointerStay& s) { s.pointerStayEvent.Add([&] { ++shots; }); });

  TouchControls() { Frame(); }  // the stick measures its base before its first frame

  /// A square element of `size` pixels centred on `centre` (relative to the parent's centre
  /// when it has one, else to the canvas origin), with its pivot at its centre.
  Engine::Node& Centred(const char* name, Vector2 centre, float size, Engine::Node* parent = nullptr) {
    Engine::Node& n = world.ActiveScene().CreateNode(name, parent ? parent : &canvasNode);
    n.AddComponent<Engine::RectTransform>([&](Engine::RectTransform& t) {
      t.anchorMin = t.anchorMax = parent ? Vector2{0.5f, 0.5f} : Vector2{0, 0};
      t.pivot = {0.5f, 0.5f};
      t.anchoredPosition = centre;
      t.sizeDelta = {size, size};
    });
    n.AddComponent<Engine::Image>([&](Engine::Image& i) { i.raycastTarget = parent == nullptr; });
    return n;
  }
  Vector2 Knob() const { return knobNode.GetComponent<Engine::RectTransform>()->anchoredPosition; }
};

TEST_F(TouchControls, ADragIsHandedOutOnceAndAnEqualDragAgainCountsAgain) {
  OnNextFrame().TouchDown(0, {500, 300});
  Frame();
  EXPECT_TRUE(pad.IsPressed());
  EXPECT_EQ(pad.HorizontalValue(), 0) << "a touch alone does not turn the view";

  OnNextFrame().TouchMove(0, {510, 305});
  Frame();
  EXPECT_NEAR(pad.HorizontalValue(), 10 * kPerPixel, 1e-5f);
  EXPECT_NEAR(pad.VerticalValue(), 5 * kPerPixel, 1e-5f);
  EXPECT_EQ(pad.HorizontalValue(), 0) << "read twice: the second read gets nothing";
  EXPECT_EQ(pad.VerticalValue(), 0);

  Frame();  // resting finger
  EXPECT_EQ(pad.HorizontalValue(), 0);

  // A finger moving steadily drags by the same delta every frame: every frame turns the view.
  OnNextFrame().TouchMove(0, {520, 310});
  Frame();
  EXPECT_NEAR(pad.HorizontalValue(), 10 * kPerPixel, 1e-5f);

  OnNextFrame().TouchUp(0, {520, 310});
  Frame();
  EXPECT_FALSE(pad.IsPressed());
}

TEST_F(TouchControls, TheLookAreaFollowsItsFirstFingerEvenOffTheArea) {
  OnNextFrame().TouchDown(0, {500, 300});
  Frame();
  OnNextFrame().TouchDown(1, {700, 300});
  Frame();
  OnNextFrame().TouchMove(1, {760, 300}).TouchMove(0, {380, 300});  // the first slides off to the left
  Frame();
  EXPECT_NEAR(pad.HorizontalValue(), -120 * kPerPixel, 1e-4f) << "the second finger does not steer";

  OnNextFrame().TouchUp(1, {760, 300});
  Frame();
  EXPECT_TRUE(pad.IsPressed()) << "the second finger's lift does not release the first";
  OnNextFrame().TouchUp(0, {380, 300});
  Frame();
  EXPECT_FALSE(pad.IsPressed());
}

TEST_F(TouchControls, AimingChangesTheSensitivityOfTheNextDrag) {
  OnNextFrame().TouchDown(0, {500, 300});
  Frame();
  Events::PlayerAimActivated.Call();
  OnNextFrame().TouchMove(0, {510, 300});
  Frame();
  EXPECT_NEAR(pad.HorizontalValue(), 10 * Touchpad::DragScale * 6, 1e-5f);
  Events::PlayerAimDeactivated.Call();
  OnNextFrame().TouchMove(0, {520, 300});
  Frame();
  EXPECT_NEAR(pad.HorizontalValue(), 10 * kPerPixel, 1e-5f);
}

TEST_F(TouchControls, SavedSensitivitiesDefaultToThirtyAndFourteen) {
  Engine::Preferences::Global().DeleteAll();
  Engine::Node& n = Element("Saved", Engine::Rect(0, 0, 10, 10));
  Touchpad& saved = n.AddComponent<Touchpad>([](Touchpad& t) { t._saveData = true; });
  EXPECT_EQ(saved._sensitivity, 30);
  EXPECT_EQ(saved._scopeSensitivity, 14);
  EXPECT_EQ(saved._currentSensitivity, 30);
}

TEST_F(TouchControls, ControlsThatCannotCatchTouchesSaySo) {
  Engine::LogCapture log;
  Engine::Node& deaf = Element("Deaf", Engine::Rect(0, 0, 10, 10), false);
  deaf.AddComponent<Touchpad>();
  deaf.AddComponent<VirtualJoystick>(
      [&](VirtualJoystick& j) { j._imgBackground = deaf.GetComponent<Engine::Image>(); });
  Frame();
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "Touchpad: 'Deaf'"), 1);
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "VirtualJoystick: the background image 'Deaf'"), 1);
}

TEST_F(TouchControls, TheStickJudgesTheRunZoneBeforeClampingToItsRim) {
  struct Case {
    Vector2 offset;  // from the stick's centre, in radii of 100 pixels
    float horizontal, vertical;
    bool run;
  } cases[] = {
      {{0, 1.2f}, 0, 1, true},             // pushed past the top: full ahead and running
      {{0, 0.9f}, 0, 0.9f, false},         // inside the circle: walking
      {{0, 1.0f}, 0, 1, false},            // on the rim: not beyond it
      {{0.6f, 1.5f}, 0.371f, 0.928f, true},  // within the central band
      {{0.7f, 1.5f}, 0.423f, 0.906f, false},  // a third of the base's width or more off centre
      {{2, 2}, 0.707f, 0.707f, false},       // far off to the upper right: unit length
      {{0, -1.5f}, 0, -1, false},          // backwards never runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    const Vector2 at{200 + c.offset.x * 100, 200 + c.offset.y * 100};
    OnNextFrame().TouchDown(0, {200, 200});
    Frame();
    OnNextFrame().TouchMove(0, at);
    Frame();
    EXPECT_NEAR(stick.HorizontalValue, c.horizontal, 1e-3f);
    EXPECT_NEAR(stick.VerticalValue, c.vertical, 1e-3f);
    EXPECT_EQ(stick.IsRun, c.run);
    EXPECT_NEAR(Knob().x, c.horizontal * 100, 0.1f) << "the knob sits where the values say";
    EXPECT_NEAR(Knob().y, c.vertical * 100, 0.1f);
    OnNextFrame().TouchUp(0, at);
    Frame();
    EXPECT_EQ(stick.HorizontalValue, 0) << "released: back to rest at once";
    EXPECT_EQ(stick.VerticalValue, 0);
    EXPECT_FALSE(stick.IsRun);
    EXPECT_EQ(Knob(), (Vector2{0, 0}));
  }
}

TEST_F(TouchControls, TwoThumbsDriveTwoControlsAtOnce) {
  OnNextFrame().TouchDown(3, {200, 260}).TouchDown(5, {500, 300});
  Frame();
  EXPECT_NEAR(stick.VerticalValue, 0.6f, 1e-4f) << "the press itself moves the knob";
  OnNextFrame().TouchMove(3, {260, 200}).TouchMove(5, {500, 280});
  Frame();
  EXPECT_NEAR(stick.HorizontalValue, 0.6f, 1e-4f);
  EXPECT_NEAR(pad.VerticalValue(), -20 * kPerPixel, 1e-5f);

  // Another finger landing on the stick neither takes it over nor lets it go.
  OnNextFrame().TouchDown(6, {150, 150});
  Frame();
  OnNextFrame().TouchUp(6, {150, 150}).TouchUp(5, {500, 280});
  Frame();
  EXPECT_NEAR(stick.HorizontalValue, 0.6f, 1e-4f);
  EXPECT_FALSE(pad.IsPressed());
}

TEST_F(TouchControls, TheFireButtonRepeatsWhileHeldWhereverTheFingerSlides) {
  OnNextFrame().TouchDown(0, {150, 470});
  world.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(shots, 3) << "once a frame, from the frame of the press";

  OnNextFrame().TouchMove(0, {350, 470}).TouchDown(1, {120, 440});  // slides off; a second finger joins
  Frame();
  OnNextFrame().TouchUp(1, {120, 440});
  Frame();
  EXPECT_EQ(shots, 5) << "still held by the first finger";
  OnNextFrame().TouchUp(0, {350, 470});
  Frame();
  Frame();
  EXPECT_EQ(shots, 5);
}

TEST_F(TouchControls, HiddenControlsLetGoOfTheirFingers) {
  OnNextFrame().TouchDown(0, {150, 470}).TouchDown(1, {200, 300}).TouchDown(2, {500, 300});
  Frame();
  ASSERT_TRUE(fire._isPointerStay);
  ASSERT_GT(stick.VerticalValue, 0.9f);
  for (Engine::Node* n : {&fireNode, &stickNode, &padNode}) n->SetActive(false);
  Frame();  // the fingers lift while the controls are hidden: nobody hears it
  OnNextFrame().TouchUp(0, {150, 470}).TouchUp(1, {200, 300}).TouchUp(2, {500, 300});
  Frame();
  for (Engine::Node* n : {&fireNode, &stickNode, &padNode}) n->SetActive(true);
  const int before = shots;
  world.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(shots, before) << "the fire button does not keep firing";
  EXPECT_EQ(stick.VerticalValue, 0);
  EXPECT_EQ(Knob(), (Vector2{0, 0}));
  EXPECT_FALSE(pad.IsPressed());
}

}  // namespace
