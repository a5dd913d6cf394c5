// The four touch panels of a match, built by the touch rig beside the real
// player: which panels are on screen after each catalogue event, what their
// buttons raise, what they write into the shared input and what they let go of
// when they hide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/CanvasElement.h"
#include "game/framework/Events.h"
#include "game/input/GrenadeStock.h"
#include "game/input/InputController.h"
#include "game/input/PermanentMobileInput.h"
#include "game/input/PlayerMobileInput.h"
#include "game/input/PlayerWeaponMobileInput.h"
#include "game/input/PointerStay.h"
#include "game/input/TouchButton.h"
#include "game/input/Touchpad.h"
#include "game/input/VehicleMobileInput.h"
#include "game/input/VirtualJoystick.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/TouchRig.h"
#include "support/EventJournal.h"

using namespace Brakka;
using Engine::Vector2;
using Vessik::Core::Event;
using Vessik::Core::Events;
using Lines = std::vector<std::string>;

namespace {

/// Stands in for the loot layer's grenade count, which lives in another part of the game.
class GrenadePouch : public Engine::Component, public GrenadeStock {
 public:
  // Public so that a test can change the stock behind the panel's back, as if it had been altered
  // elsewhere.
  int count = 0;
  int GrenadeCount() const override { return count; }
  void SetGrenadeCount(int c) override { count = c; }
};

/// Stands in for the player's grenade flow: a start request is honoured with
/// PlayerStartGrenadeThrow unless the player is busy (reloading, driving).
struct GrenadeHand {
  bool busy = false;
  void OnStart() {
    if (!busy) Events::PlayerStartGrenadeThrow.Call();
  }
  // The events are static and outlive the test, and the listener is bound to this object's
  // address, so the destructor has to remove the same listener. Copying a GrenadeHand would break
  // that pairing.
  GrenadeHand() { Events::GrenadeStartThrowRequest += Event<>::Listener::Of<&GrenadeHand::OnStart>(this); }
  ~GrenadeHand() { Events::GrenadeStartThrowRequest -= Event<>::Listener::Of<&GrenadeHand::OnStart>(this); }
};

// Members are destroyed in reverse order, so world goes last, after the script it reads touches
// from. The pouch pointer does not own anything: the component belongs to its node in the scene.
struct MobilePanels : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Engine::ScriptedInput script;
  PlayerRig player;
  GrenadePouch* pouch = nullptr;
  TouchRig rig;

  MobilePanels() {
    Engine::AudioSettings quiet;
    quiet.muted = true;
    world.GetModule<Engine::AudioSystem>().Configure(quiet);
    world.GetModule<Engine::InputSystem>().SetSource(&script);
    // The shared input is static, so values written by an earlier test are cleared before anything
    // here reads them.
    InputController::Reset();
    // The floor has to exist before the frames below run, or the player would have nothing to land
    // on.
    BuildTestFloor(scene);
    player = BuildPlayerRig(scene);
    // The grenade cases play the hand themselves (GrenadeHand): the real player
    // gets no grenade to throw, so it neither starts nor refuses a throw of its own.
    player.player->grenadeSettings.GrenadePrefab = nullptr;
    scene.CreateNode("Car").SetPosition({5, 0, 5});  // what the camera follows while "driving"
    pouch = &scene.CreateNode("IHandlerGame").AddComponent<GrenadePouch>();
    TouchRigOptions options;
    // The rig gets the pouch as its grenade stock, so it must be created before the rig is built.
    options.weaponManager = pouch;
    options.savedSensitivity = false;
    rig = BuildTouchRig(scene, options);
    Frames(40);  // the player lands and draws its weapon
  }
  // The source is detached here because script is destroyed before world, which would otherwise
  // keep a dangling pointer to it.
  ~MobilePanels() override { world.GetModule<Engine::InputSystem>().SetSource(nullptr); }

  void Frames(int n) { world.RunFrames(n, 1.0f / 60); }
  // Frames(1) plays exactly this frame, so a touch scripted for it has been handled when Frames
  // returns.
  uint64_t Next() const { return world.Time().frameCount + 1; }

  /// The panels on screen, in the rig's order.
  Lines Shown() const {
    Lines out;
    const std::pair<const char*, const Vessik::UI::CanvasElement*> panels[] = {
        {"Permanent", rig.permanent}, {"OnFoot", rig.onFoot}, {"Weapon", rig.weapon}, {"Vehicle", rig.vehicle}};
    // Activity is tested through the whole parent chain, so a panel under a switched-off parent
    // counts as hidden even if its own node is on.
    for (const auto& [name, panel] : panels)
      if (panel->GetNode().ActiveInHierarchy()) out.push_back(name);
    return out;
  }
  Vector2 CentreOf(const Engine::Component& c) const {
    // The rect's centre is used directly as a touch position. The node must carry a RectTransform,
    // since the result is not checked.
    return c.GetNode().GetComponent<Engine::RectTransform>()->GetRect().Center();
  }
  void Tap(const Engine::Component& c, int finger = 0) {
    // Read once before any frame runs, so the lift lands where the press did even if the press
    // moves or hides the button.
    const Vector2 at = CentreOf(c);
    script.At(Next()).TouchDown(finger, at);
    script.At(Next() + 1).TouchUp(finger, at);
    Frames(2);
  }
  void Press(const Engine::Component& c, int finger) {
    // Leaves the finger down. Buttons held together need different finger numbers, and each one is
    // ended by Lift with the same number.
    script.At(Next()).TouchDown(finger, CentreOf(c));
    Frames(1);
  }
  void Lift(const Engine::Component& c, int finger) {
    script.At(Next()).TouchUp(finger, CentreOf(c));
    Frames(1);
  }
  void ShowForMatch() {
    Events::SceneLoaded.Call();
    Frames(1);
  }
};

TEST_F(MobilePanels, EachPanelShowsAndHidesOnItsEvents) {
  // The steps run in order on one player and build on each other: "resumed while driving" expects
  // the vehicle panel only because "got in" came before it.
  struct Step {
    const char* what;
    std::function<void(PlayerBehaviour&)> happen;
    Lines shown;
  };
  // The inner lambda keeps a reference to the event itself, which is static and so still there
  // when the step runs.
  auto raise = [](Event<>& e) { return [&e](PlayerBehaviour&) { e.Call(); }; };
  const Lines onFoot{"Permanent", "OnFoot", "Weapon"}, unarmed{"Permanent", "OnFoot"}, driving{"Permanent", "Vehicle"};
  const Step steps[] = {
      {"scene loaded", raise(Events::SceneLoaded), onFoot},
      {"paused", raise(Events::GamePaused), {}},
      {"resumed", raise(Events::GameResumed), onFoot},
      {"got in",
       [](PlayerBehaviour& p) {
         // The player's state is set before the event is raised, so a panel that looks at the
         // player while handling it sees the new state. The same state decides what a later resume
         // brings back.
         p.IsDrivingVehicle = true;
         p.DrivingVehicle = p.GetNode().GetScene().FindIncludingInactive("Car");
         Events::PlayerGetInVehicle.Call();
       },
       driving},
      {"paused while driving", raise(Events::GamePaused), {}},
      {"resumed while driving", raise(Events::GameResumed), driving},
      {"got out",
       [](PlayerBehaviour& p) {
         p.IsDrivingVehicle = false;
         p.DrivingVehicle = nullptr;
         Events::PlayerGetOutVehicle.Call();
       },
       onFoot},
      {"weapon put away",
       [](PlayerBehaviour& p) {
         // Set along with the event because the pause and resume that follow must still leave the
         // weapon panel hidden.
         p.IsUnarmedMode = true;
         Events::PlayerHideWeapon.Call();
       },
       unarmed},
      {"paused unarmed", raise(Events::GamePaused), {}},
      {"resumed unarmed", raise(Events::GameResumed), unarmed},
      {"weapon drawn",
       [](PlayerBehaviour& p) {
         p.IsUnarmedMode = false;
         Events::PlayerShowWeapon.Call();
       },
       onFoot},
      {"weapon dropped", [](PlayerBehaviour&) { Events::PlayerDropWeapon.Call(nullptr); }, unarmed},
      {"match over", raise(Events::GameFinished), {}},
  };
  EXPECT_EQ(Shown(), Lines{"Weapon"}) << "before the load notice, only drawing the first weapon showed a panel";
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.happen(*player.player);
    Frames(1);  // hiding finishes on the next frame
    EXPECT_EQ(Shown(), s.shown);
  }
}

TEST_F(MobilePanels, ButtonsRaiseTheirRequests) {
  // Only these six events are recorded. Within them, comparing the whole list catches a button
  // that raises a second request or the same one twice.
  TestSupport::EventJournal journal{{&Events::JumpRequested, &Events::CrouchRequested, &Events::ReloadRequested,
                                     &Events::AimActivateRequested, &Events::WeaponChooseStartRequest,
                                     &Events::GamePauseRequested}};
  ShowForMatch();
  const std::pair<TouchButton*, const char*> buttons[] = {
      {rig.jump, "JumpRequested"},          {rig.crouch, "CrouchRequested"},
      {rig.reload, "ReloadRequested"},      {rig.aim, "AimActivateRequested"},
      {rig.weapons, "WeaponChooseStartRequest"}, {rig.pause, "GamePauseRequested"},
  };
  for (const auto& [button, event] : buttons) {
    SCOPED_TRACE(event);
    // Cleared before each tap so that one button's request is not counted against the next.
    journal.names.clear();
    Tap(*button);
    EXPECT_EQ(journal.names, Lines{event});
  }
}

TEST_F(MobilePanels, FireIsRequestedEveryFrameTheButtonIsHeldAndNotAfterItHides) {
  TestSupport::EventJournal journal{{&Events::FireRequested}};
  ShowForMatch();
  Press(*rig.fire, 2);
  Frames(3);
  // Press itself plays one frame and Frames(3) plays three more, which makes four requests.
  EXPECT_EQ(journal.CountOf("FireRequested"), 4);
  Events::PlayerHideWeapon.Call();  // put away under the finger
  Frames(3);
  // The count is taken after the hide has settled, so the test does not depend on whether the
  // frame of the hide still fires. From here on no request may be added, although finger 2 is
  // still down when the panel returns.
  const int afterHide = journal.CountOf("FireRequested");
  Events::PlayerShowWeapon.Call();
  Frames(3);
  EXPECT_EQ(journal.CountOf("FireRequested"), afterHide) << "the button came back released";
  Lift(*rig.fire, 2);
}

TEST_F(MobilePanels, TheStickWalksAndAutoRunRunsStraightAheadWhateverTheStick) {
  ShowForMatch();
  const Vector2 centre = CentreOf(*rig.joystick);
  // The half width is in canvas units, and the canvas scale turns it into the pixels that touches
  // use. Half of this radius to the right must then read as 0.5.
  const float radius = rig.joystick->_backgroundHalfWidth * rig.canvas->GetComponent<Engine::Canvas>()->ScaleFactor();
  script.At(Next()).TouchDown(1, centre + Vector2{radius * 0.5f, 0});
  Frames(1);
  EXPECT_NEAR(InputController::HorizontalMovement, 0.5f, 1e-3f);
  EXPECT_FALSE(InputController::IsRun);

  // Finger 1 still holds the stick at half right, so another finger does the tapping. That the
  // horizontal axis drops to 0 shows auto-run overriding the stick rather than adding to it.
  Tap(*rig.autoRun, 4);  // switched on by the first press after the start
  EXPECT_EQ(InputController::VerticalMovement, PlayerMobileInput::AutoRunSpeed);
  EXPECT_EQ(InputController::HorizontalMovement, 0);
  EXPECT_TRUE(InputController::IsRun);

  Tap(*rig.autoRun, 4);
  EXPECT_NEAR(InputController::HorizontalMovement, 0.5f, 1e-3f) << "off again: the stick is back in charge";
  EXPECT_FALSE(InputController::IsRun);
}

TEST_F(MobilePanels, HidingPanelsClearWhatTheyWrote) {
  ShowForMatch();
  Tap(*rig.autoRun);
  // Finger 0 is free again after the tap. Moving it 30 pixels sideways and leaving it down makes
  // the view turn, and both values are asserted first so that the later zeros mean something.
  script.At(Next()).TouchDown(0, {900, 400});
  script.At(Next() + 1).TouchMove(0, {930, 400});
  Frames(2);
  ASSERT_EQ(InputController::VerticalMovement, PlayerMobileInput::AutoRunSpeed);
  ASSERT_NE(InputController::HorizontalRotation, 0);

  player.player->IsDrivingVehicle = true;
  player.player->DrivingVehicle = scene.Find("Car");
  Events::PlayerGetInVehicle.Call();
  Frames(1);
  EXPECT_EQ(InputController::VerticalMovement, 0) << "the car does not drive itself";
  EXPECT_FALSE(InputController::IsRun);

  // Gas and brake use fingers 1 and 2 because finger 0 is still resting on the look area.
  Press(*rig.gas, 1);
  Press(*rig.brake, 2);
  ASSERT_EQ(InputController::VerticalMovement, 1);
  Events::GamePaused.Call();
  Frames(1);
  EXPECT_EQ(InputController::VerticalMovement, 0) << "a pedal held into the pause is let go";
  EXPECT_FALSE(InputController::IsBrakePressed);
  EXPECT_EQ(InputController::HorizontalRotation, 0) << "the view stops turning";
  // The switch is kept apart from the movement it writes: hiding zeroes the axis and the run flag
  // but leaves the switch on.
  EXPECT_TRUE(rig.onFoot->GoRun) << "auto-run itself outlasts the pause and the ride";
}

TEST_F(MobilePanels, ReleasingOnePedalClearsTheAxisWhileTheOtherIsHeld) {
  player.player->IsDrivingVehicle = true;
  player.player->DrivingVehicle = scene.Find("Car");
  Events::PlayerGetInVehicle.Call();
  Frames(1);
  Press(*rig.gas, 0);
  Press(*rig.reverse, 1);
  // The later press wins while both pedals are held: gas gives 1, then reverse gives -1.
  EXPECT_EQ(InputController::VerticalMovement, -1);
  Lift(*rig.reverse, 1);
  EXPECT_EQ(InputController::VerticalMovement, 0) << "forward is still held, yet the car coasts";
  Press(*rig.left, 2);
  Press(*rig.right, 3);
  EXPECT_EQ(InputController::HorizontalMovement, 1);
  // The right button was pressed last and is still held, yet lifting the left one zeroes the axis.
  // A release clears it whichever button wrote the value.
  Lift(*rig.left, 2);
  EXPECT_EQ(InputController::HorizontalMovement, 0);
}

TEST_F(MobilePanels, TheFirstPressedLookAreaDrivesTheView) {
  Engine::Node& second = scene.CreateNode("SecondLook", &rig.permanent->GetNode());
  second.AddComponent<Engine::RectTransform>([](Engine::RectTransform& t) {
    // Pinned by its own corner to the top left of its parent, 200 by 200, so that the touch at
    // (50, 680) lands on it.
    t.anchorMin = t.anchorMax = t.pivot = {0, 1};
    t.sizeDelta = {200, 200};
  });
  second.AddComponent<Engine::Image>([](Engine::Image& i) { i.color = Engine::Color::Clear(); });
  Touchpad& pad = second.AddComponent<Touchpad>();
  // Appended after the rig's own area, so the new one comes second in the order in which the panel
  // looks for a pressed area.
  rig.permanent->touchpads.push_back(&pad);
  ShowForMatch();

  script.At(Next()).TouchDown(0, {50, 680});
  script.At(Next() + 1).TouchMove(0, {50, 690});
  Frames(2);
  // The 10 is the drag from y 680 to y 690. The result is positive, so dragging upward raises the
  // value.
  EXPECT_NEAR(InputController::VerticalRotation, 10 * Touchpad::DragScale * 20, 1e-5f)
      << "the first area is not pressed: the second one drives";
  Frames(1);
  EXPECT_EQ(InputController::VerticalRotation, 0) << "a resting finger turns nothing";
}

TEST_F(MobilePanels, AGrenadeIsUsedUpOnlyByAThrowThatStarted) {
  TestSupport::EventJournal journal{{&Events::GrenadeStartThrowRequest, &Events::GrenadeFinishThrowRequest}};
  GrenadeHand hand;
  ShowForMatch();
  pouch->count = 1;

  // The request is still raised but gets no PlayerStartGrenadeThrow in answer, so lifting the
  // finger neither finishes a throw nor takes a grenade.
  hand.busy = true;  // reloading: the player refuses the throw
  Tap(*rig.grenade);
  EXPECT_EQ(journal.names, Lines{"GrenadeStartThrowRequest"});
  EXPECT_EQ(pouch->count, 1) << "a refused throw costs nothing";

  hand.busy = false;
  journal.names.clear();
  Tap(*rig.grenade);
  // Pressing raises the start and lifting raises the finish, and the stock goes from 1 to 0 over
  // the pair.
  EXPECT_EQ(journal.names, (Lines{"GrenadeStartThrowRequest", "GrenadeFinishThrowRequest"}));
  EXPECT_EQ(pouch->count, 0);

  journal.names.clear();
  Tap(*rig.grenade);
  EXPECT_EQ(journal.names, Lines{}) << "none left: the button does nothing";
}

TEST_F(MobilePanels, AGrenadeInHandIsAlwaysLetGo) {
  TestSupport::EventJournal journal{{&Events::GrenadeFinishThrowRequest}};
  GrenadeHand hand;
  ShowForMatch();

  pouch->count = 1;
  Press(*rig.grenade, 0);
  pouch->count = 0;  // the count went down meanwhile
  Lift(*rig.grenade, 0);
  // Finishing depends on the throw having started, not on the stock at the time of the lift. The
  // stock stays at 0 instead of dropping to -1.
  EXPECT_EQ(journal.CountOf("GrenadeFinishThrowRequest"), 1) << "the last grenade does not stay in the hand";
  EXPECT_EQ(pouch->count, 0);

  pouch->count = 2;
  Press(*rig.grenade, 0);
  ASSERT_TRUE(rig.onFoot->IsHoldingGrenade());
  Events::GamePaused.Call();  // the button goes away under the finger
  Frames(1);
  // The count runs on from the first half of the test: one throw ended by a lift and one by the
  // pause, which also takes a grenade, from 2 to 1.
  EXPECT_EQ(journal.CountOf("GrenadeFinishThrowRequest"), 2);
  EXPECT_EQ(pouch->count, 1);
  Lift(*rig.grenade, 0);
  EXPECT_EQ(journal.CountOf("GrenadeFinishThrowRequest"), 2) << "the late lift throws nothing more";
  EXPECT_EQ(pouch->count, 1);
}

}  // namespace
