// Which parts of the display are up after a run of the catalogue's events.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/framework/Events.h"
#include "game/ui/hud/Downloading.h"
#include "game/ui/hud/EnemyHeadshot.h"
#include "game/ui/hud/Finish.h"
#include "game/ui/hud/Pause.h"
#include "game/ui/hud/PlayerBulletsCount.h"
#include "game/ui/hud/PlayerCrosshair.h"
#include "game/ui/hud/PlayerHP.h"
#include "game/ui/hud/PlayerHitMarker.h"
#include "game/ui/hud/Radar.h"
#include "game/ui/hud/VehicleDetection.h"
#include "game/ui/hud/WeaponChoose.h"
#include "HudTestScene.h"

using namespace Brakka;
using Vessik::Core::Events;

namespace {

using Visibility = HudTest::HudOnly;

// What the game-state controller and the player would raise. Pause, resume and
// death go through the controller's requests; loads are announced directly, so
// the scene stays to be looked at.
const std::map<std::string, std::function<void()>> kSteps = {
    {"loaded", [] { Events::SceneLoaded.Call(); }},
    {"pause", [] { Events::GamePauseRequested.Call(); }},
    {"resume", [] { Events::GameResumeRequested.Call(); }},
    {"die", [] { Events::PlayerDied.Call(); }},
    {"replay", [] { Events::GameReplay.Call(); }},
    {"home", [] { Events::GameLoadHomeScene.Call(); }},
    {"showWeapon", [] { Events::PlayerShowWeapon.Call(); }},
    {"hideWeapon", [] { Events::PlayerHideWeapon.Call(); }},
    {"drop", [] { Events::PlayerDropWeapon.Call(nullptr); }},
    {"getIn", [] { Events::PlayerGetInVehicle.Call(); }},
    {"getOut", [] { Events::PlayerGetOutVehicle.Call(); }},
    {"chooseStart", [] { Events::WeaponChooseStartRequest.Call(); }},
    {"chooseEnd", [] { Events::WeaponChooseFinishRequest.Call(); }},
};

// A table of event sequences, each with the visibility expected of every element at its end. The
// flags follow the order of the fields in Case, so a new element needs a field, a value in every
// row and a check in the loop. Rows that go on after a death, such as "resumed after dying while
// paused", pin down that a late resume does not bring the display back over the finish screen.
TEST_F(Visibility, EachElementFollowsItsEvents) {
  // common: crosshair, health bar, hit markers and radar, which share one rule.
  // This scene has no player: "show if armed" finds no weapon.
  struct Case {
    const char* name;
    // Keys into kSteps, raised in this order with no frame run between them, so the elements must
    // cope with a show and a hide arriving in the same frame.
    std::vector<std::string> steps;
    bool common, ammunition, vehicle, headshot, chooser, pause, finish, loading;
  } cases[] = {
      {"scene loaded", {"loaded"}, true, false, true, true, false, false, false, false},
      {"paused", {"loaded", "pause"}, false, false, true, true, false, true, false, false},
      {"resumed", {"loaded", "pause", "resume"}, true, false, true, true, false, false, false, false},
      {"died", {"loaded", "die"}, false, false, false, true, false, false, true, false},
      {"died while paused", {"loaded", "pause", "die"}, false, false, false, true, false, false, true, false},
      {"resumed after dying while paused",
       {"loaded", "pause", "die", "resume"},
       false, false, false, true, false, false, true, false},
      {"weapon drawn", {"loaded", "showWeapon"}, true, true, true, true, false, false, false, false},
      {"weapon put away", {"loaded", "showWeapon", "hideWeapon"}, true, false, true, true, false, false, false, false},
      {"weapon in hand dropped", {"loaded", "showWeapon", "drop"}, true, false, true, true, false, false, false, false},
      {"got in a car", {"loaded", "showWeapon", "getIn"}, true, false, true, true, false, false, false, false},
      {"paused with a weapon", {"loaded", "showWeapon", "pause"}, false, false, true, true, false, true, false, false},
      {"choose key held", {"loaded", "chooseStart"}, true, false, true, true, true, false, false, false},
      {"choose key released", {"loaded", "chooseStart", "chooseEnd"}, true, false, true, true, false, false, false,
       false},
      {"replay from the pause screen", {"loaded", "pause", "replay"}, false, false, true, true, false, false, false,
       true},
      {"home from the finish screen", {"loaded", "die", "home"}, false, false, false, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    std::string trace = c.name;
    // The scene is built afresh for every row and `hud` is filled again, so neither visibility nor
    // the pointers carry over from the row before.
    Load();
    // A misspelt step makes at() throw, which fails the test instead of skipping the step
    // unnoticed.
    for (const std::string& s : c.steps) kSteps.at(s)();
    Seconds(0.5f);  // every hide has finished (real time)
    // Names the row in the message of any failure up to the end of this turn of the loop.
    SCOPED_TRACE(trace);
    // The four elements of the shared rule are checked one by one, so a failure tells which of
    // them broke it.
    EXPECT_EQ(HudTest::Shown(hud.crosshair), c.common);
    EXPECT_EQ(HudTest::Shown(hud.health), c.common);
    EXPECT_EQ(HudTest::Shown(hud.hitMarker), c.common);
    EXPECT_EQ(HudTest::Shown(hud.radar), c.common);
    // Loading or resuming alone leaves the count hidden, since no armed player is found. It comes
    // up with "showWeapon" and goes again when the weapon is put away or dropped, when the player
    // gets in a car, or on a pause.
    EXPECT_EQ(HudTest::Shown(hud.ammunition), c.ammunition);
    // Unlike the crosshair, this one stays up through a pause and is hidden only by death; "replay
    // from the pause screen" still expects it.
    EXPECT_EQ(HudTest::Shown(hud.vehicle), c.vehicle);
    // True in every row: none of these events hides the headshot element, not even death or the
    // loading screen.
    EXPECT_EQ(HudTest::Shown(hud.headshot), c.headshot);
    EXPECT_EQ(HudTest::Shown(hud.weaponChoose), c.chooser);
    // Pause, finish and loading replace one another: no row expects two of them at once. In "died
    // while paused" the finish screen takes the place of the pause screen.
    EXPECT_EQ(HudTest::Shown(hud.pause), c.pause);
    EXPECT_EQ(HudTest::Shown(hud.finish), c.finish);
    EXPECT_EQ(HudTest::Shown(hud.downloading), c.loading);
  }
}

// Compares subscriber counts around the life of a display. An element that subscribes when created
// must unsubscribe when its scene goes, or a later event would call into a destroyed object.
TEST_F(Visibility, EveryElementStartsHiddenAndLeavesTheCatalogueWithItsScene) {
  // Counts are taken before the display exists and compared later, rather than expected to be
  // zero, because other code in the process may hold subscriptions of its own.
  std::vector<int> before;
  for (auto* e : Vessik::Core::Events::All()) before.push_back(e->SubscriberCount());
  Load();
  // The casts to the shared base give the braced list a single element type, which the loop needs.
  // Load raises no SceneLoaded, so nothing has yet asked these elements to show.
  for (const Vessik::UI::CanvasElement* e :
       {static_cast<Vessik::UI::CanvasElement*>(hud.crosshair), static_cast<Vessik::UI::CanvasElement*>(hud.pause),
        static_cast<Vessik::UI::CanvasElement*>(hud.finish), static_cast<Vessik::UI::CanvasElement*>(hud.downloading),
        static_cast<Vessik::UI::CanvasElement*>(hud.weaponChoose)})
    EXPECT_FALSE(HudTest::Shown(e)) << e->GetNode().name;
  // Index 0 is the "Menu" scene, which builds no display. Loading it removes the one under test,
  // and two frames let the change finish.
  world.Scenes().LoadScene(0);
  world.RunFrames(2);
  std::vector<int> after;
  for (auto* e : Vessik::Core::Events::All()) after.push_back(e->SubscriberCount());
  // The vectors are compared place by place, so a listener lost on one event cannot make up for
  // one left behind on another.
  EXPECT_EQ(after, before) << "no listener outlives the display";
}

}  // namespace
