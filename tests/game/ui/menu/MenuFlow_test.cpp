// The menu's chain of screens as a player walks it with the mouse, a finger or
// the keyboard, the stored settings, and the loading of the chosen location.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/Advertising.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/menu/Downloading.h"
#include "game/ui/menu/LocationChoose.h"
#include "game/ui/menu/MenuSoundManager.h"
#include "game/ui/menu/Settings.h"
#include "game/ui/menu/WeaponChoose.h"
#include "MenuFixture.h"

using namespace Brakka;
using namespace Brakka::UI::Menu;
using Engine::Key;
using Lines = std::vector<std::string>;

namespace {

// The variable exists only so that the registration runs before main; GoogleTest then owns the
// environment and calls its SetUp ahead of the first test.
const auto* const g_env = testing::AddGlobalTestEnvironment(new MenuTest::ScratchPreferences);

struct MenuFlow : MenuTest::MenuScene {};

TEST_F(MenuFlow, TheTitleComesFirst) {
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
  EXPECT_EQ(ShownScreens(), Lines{"Menu"});
}

// The rows form one walk: each begins on the screen the row before it opened, so a row cannot be
// moved or removed without mending the chain. After the finger's Back to the weapon choice, for
// instance, Escape leads from there to the title.
TEST_F(MenuFlow, EachButtonRaisesItsEventsAndOpensTheNextScreen) {
  struct Step {
    Way way;
    const char* pressed;  // a widget's path, or what the key stands for
    Key key;
    // Compared in order and in full, so the click has to come first and an extra event fails the
    // step.
    Lines events;
    const char* next;
  };
  const Lines toSettings{"MenuClickSound", "RequestMenuSettings"};
  const Lines toMenu{"MenuClickSound", "RequestMenu"};
  const Lines toWeapon{"MenuClickSound", "RequestMenuWeapon"};
  const Lines toLocation{"MenuClickSound", "RequestMenuLocation"};
  const Step steps[] = {
      {Way::Mouse, "MenuCanvas/Menu/Side/Settings", Key::None, toSettings, "Settings"},
      {Way::Mouse, "MenuCanvas/Settings/Panel/BackRow/Back", Key::None, toMenu, "Menu"},
      {Way::Mouse, "MenuCanvas/Menu/Side/Play", Key::None, toWeapon, "WeaponChoose"},
      {Way::Mouse, "MenuCanvas/WeaponChoose/Back", Key::None, toMenu, "Menu"},
      {Way::Finger, "MenuCanvas/Menu/Side/Play", Key::None, toWeapon, "WeaponChoose"},
      {Way::Finger, "MenuCanvas/WeaponChoose/Play", Key::None, toLocation, "LocationChoose"},
      {Way::Finger, "MenuCanvas/LocationChoose/Back", Key::None, toWeapon, "WeaponChoose"},
      {Way::Key, "Escape", Key::Escape, toMenu, "Menu"},
      {Way::Key, "S", Key::S, toSettings, "Settings"},
      {Way::Key, "Backspace", Key::Backspace, toMenu, "Menu"},
      {Way::Key, "Enter", Key::Return, toWeapon, "WeaponChoose"},
      {Way::Key, "Enter", Key::Return, toLocation, "LocationChoose"},
      {Way::Mouse, "MenuCanvas/LocationChoose/Play", Key::None,
       {"MenuClickSound", "RequestMenuDownloading(1)"}, "Downloading"},
  };
  // Created after the fixture has loaded the menu, so events raised by loading are not in it.
  MenuTest::MenuJournal journal;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pressed);
    // For a key, the name only labels the trace; Press looks at the key alone.
    Press(s.way, s.pressed, s.key);
    EXPECT_EQ(journal.Take(), s.events);
    Frames(1);  // the screen left behind finishes hiding
    EXPECT_EQ(ShownScreens(), Lines{s.next}) << "one screen at a time";
    // A press that comes too early would be lost and the next row would start on the wrong screen.
    Frames(50);  // entrance animations end; buttons take presses again
  }
}

TEST_F(MenuFlow, EveryMenuClickPlaysTheClick) {
  Engine::AudioSource* click = Node("MenuSound").GetComponent<MenuSoundManager>()->clickSource.Get();
  ASSERT_NE(click, nullptr);
  ASSERT_NE(click->clip, nullptr);
  // Checked before the press, so that the sound found playing afterwards must come from it. The
  // fixture mutes the audio, yet the source still reports that it plays.
  EXPECT_FALSE(click->IsPlaying());
  Press(Way::Mouse, "MenuCanvas/Menu/Side/Settings");
  EXPECT_TRUE(click->IsPlaying());
}

TEST_F(MenuFlow, SettingsAreStoredAtOnceAndANewMenuShowsThem) {
  Press(Way::Key, "S", Key::S);
  // Gives the screen time to come in before its widgets are pressed, since a click goes to where
  // the widget is at that moment.
  Frames(30);
  Settings& settings = *Node("MenuCanvas/Settings").GetComponent<Settings>();
  EXPECT_FALSE(settings.autoShootToggle->isOn);
  EXPECT_EQ(settings.touchpadSensitivitySlider->value, 30.0f) << "the stored default";

  Press(Way::Mouse, "MenuCanvas/Settings/Panel/AutoShoot");
  EXPECT_TRUE(SaveLoad::IsAutoShoot());
  // A finger pressed at the far right end of the look slider.
  Engine::Slider& look = *settings.touchpadSensitivitySlider;
  // Copied now because the slider belongs to a scene that LoadMenu replaces further down, where
  // the value is needed again.
  const float lookMax = look.maxValue;
  const Engine::Rect r = look.GetNode().GetComponent<Engine::RectTransform>()->GetRect();
  const uint64_t f = Next();
  // One pixel inside the right edge, so that the touch still lands on the slider. That leaves the
  // value slightly under the maximum, hence the tolerance of 1 in the check.
  script.At(f).TouchDown(1, {r.x + r.width - 1, r.Center().y});
  script.At(f + 1).TouchUp(1, {r.x + r.width - 1, r.Center().y});
  Frames(2);
  EXPECT_NEAR(SaveLoad::TouchpadSensitivity(), look.maxValue, 1.0f);
  // The keyboard: down to the aiming slider, two steps left.
  Press(Way::Key, "Down", Key::Down);
  Press(Way::Key, "Down", Key::Down);
  Press(Way::Key, "Left", Key::Left);
  Press(Way::Key, "Left", Key::Left);
  const float aiming = SaveLoad::TouchpadAimingSensitivity();
  EXPECT_LT(aiming, 14.0f);
  Press(Way::Key, "Escape", Key::Escape);  // back undoes nothing

  {
    // A second Preferences object reads the file itself, so these checks show that the values were
    // written out and are not just held in memory.
    Engine::Preferences onDisk(MenuTest::ScratchPreferences::file);
    EXPECT_EQ(onDisk.GetInt(SaveLoad::IsAutoShootKey), 1);
    EXPECT_EQ(onDisk.GetFloat(SaveLoad::TouchpadAimingSensitivityKey), aiming);
  }
  // From here on settings and look refer to the old scene; only the copies lookMax and aiming may
  // be used.
  LoadMenu();  // the next visit of the menu
  Press(Way::Key, "S", Key::S);
  Settings& again = *Node("MenuCanvas/Settings").GetComponent<Settings>();  // a new object of a new scene
  EXPECT_TRUE(again.autoShootToggle->isOn);
  EXPECT_NEAR(again.touchpadSensitivitySlider->value, lookMax, 1.0f);
  EXPECT_EQ(again.touchpadAimingSensitivitySlider->value, aiming);
}

// Walks round the ends of the list: from the first, Left gives the last, Next gives the first
// again and Right gives tags[1], with the stored tag checked at each stop. The list must therefore
// have at least two tags.
TEST_F(MenuFlow, TheWeaponChoiceStoresWhatItShowsAndWraps) {
  SaveLoad::SetWeaponTag("");
  Press(Way::Key, "Enter", Key::Return);
  WeaponChoose& choose = *Node("MenuCanvas/WeaponChoose").GetComponent<WeaponChoose>();
  const std::vector<std::string> tags = Scenes::MenuWeaponTags();
  EXPECT_EQ(SaveLoad::WeaponTag(), tags.front()) << "stored on opening, before any choice";
  EXPECT_EQ(choose.infoText->text, tags.front());
  Press(Way::Key, "Left", Key::Left);
  EXPECT_EQ(SaveLoad::WeaponTag(), tags.back()) << "previous on the first shows the last";
  Press(Way::Mouse, "MenuCanvas/WeaponChoose/Bar/Next");
  EXPECT_EQ(SaveLoad::WeaponTag(), tags.front()) << "next on the last shows the first";
  Press(Way::Key, "Right", Key::Right);
  EXPECT_EQ(SaveLoad::WeaponTag(), tags[1]);
  int active = 0;
  // Adds 1 for each weapon whose own flag is on, so a model left showing from an earlier choice
  // would make the sum 2.
  for (auto& w : choose.weapons) active += w->ActiveSelf();
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(choose.weapons[1]->ActiveSelf());
}

TEST_F(MenuFlow, TheLocationChoiceWrapsBothWays) {
  // Fetched while its screen is still hidden, which works because Node also finds inactive
  // children.
  LocationChoose& choose = *Node("MenuCanvas/LocationChoose").GetComponent<LocationChoose>();
  ASSERT_EQ(choose.locations.size(), Scenes::MenuLocations().size());
  EXPECT_EQ(choose.locations.front().sceneIndex, Scenes::TownSceneIndex) << "the town";
  // Two more entries, as a later build of the list may have.
  choose.locations.push_back({{}, {1, 0, 0, 1}, 1, "SECOND", "second place"});
  // The last entry is now known whatever the real list holds, so a step left from the first must
  // show this text and this blue.
  choose.locations.push_back({{}, {0, 0, 1, 1}, 1, "THIRD", "third place"});
  Press(Way::Key, "Enter", Key::Return);
  // Without the pause the second Enter could meet buttons that are still growing in.
  Frames(30);
  Press(Way::Key, "Enter", Key::Return);
  Frames(30);
  ASSERT_TRUE(Shown("LocationChoose"));
  EXPECT_EQ(choose.locationNameText->text, "TOWN");
  Press(Way::Key, "Left", Key::Left);
  EXPECT_EQ(choose.locationInfoText->text, "third place") << "previous on the first shows the last";
  EXPECT_EQ(choose.locationImage->color, (Engine::Color{0, 0, 1, 1}));
  Press(Way::Mouse, "MenuCanvas/LocationChoose/Next");
  EXPECT_EQ(choose.locationNameText->text, "TOWN") << "next on the last shows the first";
}

TEST_F(MenuFlow, TheLoadingScreenClimbsTo99AndTheTownArrivesThroughTheBackgroundLoad) {
  Downloading& loading = *Node("MenuCanvas/Downloading").GetComponent<Downloading>();
  Engine::Text* percent = loading.progressText.Get();
  // Raising the event directly skips the walk through the screens. The listener runs within the
  // call, so "0%" can be checked before another frame.
  Vessik::Core::Events::RequestMenuDownloading.Call(Scenes::TownSceneIndex);
  EXPECT_EQ(percent->text, "0%");
  std::vector<std::string> seen{percent->text};
  bool sawHeldLoad = false;
  // Gives up after 120 frames, two seconds, so a load that never finishes fails the check below
  // instead of hanging the test.
  for (int i = 0; i < 120 && world.Scenes().ActiveSceneIndex() == 0; ++i) {
    Frames(1);
    // Once the town is active the menu scene is gone, and percent and loading with it; the loop
    // must leave before it touches them.
    if (world.Scenes().ActiveSceneIndex() != 0) break;
    // Keeps changes only, so two entries mean that the text moved at least once from "0%".
    if (seen.back() != percent->text) seen.push_back(percent->text);
    // Load() is null until the load has begun. Progress of 0.9 without isDone is a load that is
    // ready but not yet activated.
    if (loading.Load() && loading.Load()->progress >= 0.9f && !loading.Load()->isDone) sawHeldLoad = true;
  }
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), Scenes::TownSceneIndex) << "the town replaced the menu";
  EXPECT_TRUE(sawHeldLoad) << "the load waited at 0.9 for its activation";
  EXPECT_GE(seen.size(), 2u) << "the percentage moved while loading";
  EXPECT_NE(PlayerBehaviour::instance, nullptr);
}

// Each entry of the location choice loads its own location: the second one the hills.
TEST_F(MenuFlow, TheSecondLocationOnTheListLoadsTheHills) {
  // The order matters: the walk below takes one step right from the first entry and so relies on
  // the hills being second.
  const auto locations = Scenes::MenuLocations();
  ASSERT_GE(locations.size(), 2u);
  EXPECT_EQ(locations[0].sceneIndex, Scenes::TownSceneIndex);
  EXPECT_EQ(locations[1].sceneIndex, Scenes::HillsSceneIndex);
  Press(Way::Key, "Enter", Key::Return);
  Frames(30);
  Press(Way::Key, "Enter", Key::Return);
  Frames(30);
  ASSERT_TRUE(Shown("LocationChoose"));
  Press(Way::Key, "Right", Key::Right);
  EXPECT_EQ(Node("MenuCanvas/LocationChoose").GetComponent<LocationChoose>()->locationNameText->text, "HILLS");
  Press(Way::Key, "Enter", Key::Return);
  // Stops as soon as the menu is left, or after 180 frames, three seconds.
  for (int i = 0; i < 180 && world.Scenes().ActiveSceneIndex() == Scenes::MenuSceneIndex; ++i) Frames(1);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), Scenes::HillsSceneIndex);
  EXPECT_EQ(world.ActiveScene().Name(), "Hills");
}

TEST_F(MenuFlow, ThePercentageRunsFromZeroTo99InAboutASecond) {
  Downloading& loading = *Node("MenuCanvas/Downloading").GetComponent<Downloading>();
  // The animation alone (no load that would end the menu scene), to watch the whole climb.
  loading.Show();
  // Started by hand, as no download request is raised here and nothing else would run it. It
  // advances with the frames below.
  loading.StartRoutine(loading.AnimateProgressBar());
  std::vector<int> shown;
  for (int i = 0; i < 90; ++i) {
    // Read before the frame runs, so the first sample is the starting value. stoi stops at the
    // percent sign: "42%" gives 42.
    shown.push_back(std::stoi(loading.progressText->text));
    Frames(1);
  }
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 99) << "never 100 %";
  // Equal neighbours pass, so the number may stand still for a frame but must not fall.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(loading.progressBar->value, 99.0f);
}

TEST_F(MenuFlow, WithoutAConnectionTheMenuFreezesAndTheLoadWaits) {
  Engine::Node& overlay = Node("MenuCanvas/NoConnection");
  EXPECT_FALSE(overlay.ActiveSelf());
  world.Notices().OverrideReachability(false);
  // The change is noticed when a frame runs, not inside the override call.
  Frames(1);
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_EQ(world.Time().timeScale, 0.0f);

  Vessik::Core::Events::RequestMenuDownloading.Call(1);
  // Two seconds of frames, far beyond the 0.1 s wait. With the time scale at 0 the wait gets no
  // nearer its end, and the null Load() shows that the load was not even started.
  Frames(120);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0) << "the 0.1 s wait stands still";
  EXPECT_EQ(Node("MenuCanvas/Downloading").GetComponent<Downloading>()->Load(), nullptr);

  world.Notices().OverrideReachability(true);
  Frames(1);
  EXPECT_FALSE(overlay.ActiveSelf());
  EXPECT_EQ(world.Time().timeScale, 1.0f);
  // The request made while offline is still pending and goes on by itself; it is not raised again.
  Frames(60);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(MenuFlow, TheGuardWritesTheTimeScaleOnlyWhenTheConnectionChanges) {
  world.Time().timeScale = 0.5f;  // someone else's choice (a slow-motion effect)
  // Ten frames with an unchanged connection: a guard that wrote the scale every frame would have
  // put it back to 1 by now.
  Frames(10);
  EXPECT_EQ(world.Time().timeScale, 0.5f);
  world.Notices().OverrideReachability(false);
  Frames(1);
  EXPECT_EQ(world.Time().timeScale, 0.0f);
}

TEST_F(MenuFlow, ThePlayerBesideTheStandHoldsTheStoredWeapon) {
  SaveLoad::SetWeaponTag("Shotgun");
  // The menu loaded by SetUp was built before the tag was stored, so it is loaded again to pick
  // the shotgun up.
  LoadMenu();
  Frames(120);  // the change of weapon plays its animation
  // Taken after the reload, which replaces the player along with the rest of the scene.
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->CurrentWeaponBehaviour()->GetNode().tag, "Shotgun");
  // The stand shows it too until the weapon choice opens.
  EXPECT_TRUE(Node("WeaponStand/Shotgun").ActiveSelf());
  EXPECT_FALSE(Node("WeaponStand/Rifle").ActiveSelf());
}

TEST_F(MenuFlow, TheAdOnTheTitleTakesTheKeysUntilItIsClosed) {
  // The cast is to a reference, so with any other provider it throws std::bad_cast and the test
  // fails at once.
  auto& local = dynamic_cast<Engine::Ads::LocalAdProvider&>(world.GetModule<Engine::Ads::Advertising>().Provider());
  Press(Way::Mouse, "MenuCanvas/Menu/AdOffer/WatchAd");
  Frames(1);
  ASSERT_NE(local.AdCanvas(), nullptr) << "the offer was loaded while the title grew in";
  // Created after the press on the offer, so it holds only what gets past the ad.
  MenuTest::MenuJournal journal;
  Press(Way::Key, "Escape", Key::Escape);  // would quit from the title
  // The click falls on the middle of the play button, which the ad now covers. An empty journal
  // shows that neither this nor Escape reached the title.
  Press(Way::Mouse, "MenuCanvas/Menu/Side/Play");  // under the ad
  EXPECT_FALSE(world.Notices().QuitRequested());
  EXPECT_EQ(journal.Take(), Lines{});
  // The ad's length in frames: 5 seconds would be 300. The Enter that closes it is pressed only
  // after that.
  Frames(static_cast<int>(local.Settings().adSeconds * 60));
  Press(Way::Key, "Enter", Key::Return);
  EXPECT_EQ(local.AdCanvas(), nullptr);
  EXPECT_EQ(journal.Take(), Lines{}) << "the Enter that closed the ad does not also play";
  EXPECT_EQ(ShownScreens(), Lines{"Menu"});
  EXPECT_FALSE(Node("MenuCanvas/Menu/AdOffer/WatchAd").ActiveSelf()) << "a watched ad hides the offer";
}

TEST_F(MenuFlow, ExitAsksTheProgramToEnd) {
  EXPECT_FALSE(world.Notices().QuitRequested());
  Press(Way::Mouse, "MenuCanvas/Menu/Side/Exit");
  // Only the request is recorded here, so the test process itself goes on.
  EXPECT_TRUE(world.Notices().QuitRequested());
}

TEST_F(MenuFlow, DragsThatBeginOnTheScreensDoNotTurnTheWeapon) {
  Engine::Node& stand = Node("WeaponStand");
  const Engine::Quaternion before = stand.Rotation();
  // The middle of the panel, so the drag begins on the screen although its next position lies 200
  // units to the right.
  const Engine::Vector2 play = CentreOf("MenuCanvas/Menu/Side");  // the title's panel
  const uint64_t f = Next();
  script.At(f).MouseTo(play).MouseDown();
  // The movement has a frame of its own between press and release, so the drag is seen with the
  // button down.
  script.At(f + 1).MouseTo(play + Engine::Vector2{200, 0});
  script.At(f + 2).MouseUp();
  Frames(3);
  // Leaves room for rounding only. As the stand has not turned, before also serves as the start
  // for the second drag.
  EXPECT_LT(Engine::Quaternion::Angle(before, stand.Rotation()), 0.01f);
  // A drag on the empty view turns it.
  const uint64_t g = Next();
  // A point away from the title's panel. This drag is half as long as the first, so the first
  // cannot have failed to turn the stand by being too short.
  script.At(g).MouseTo({900, 300}).MouseDown();
  script.At(g + 1).MouseTo({1000, 300});
  script.At(g + 2).MouseUp();
  Frames(3);
  EXPECT_GT(Engine::Quaternion::Angle(before, stand.Rotation()), 5.0f);
}

}  // namespace
