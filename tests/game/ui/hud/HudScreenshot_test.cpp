// The display as drawn: the arena in a window at a desktop's 16:9 and a wide
// phone's 19.5:9, with each element found where the layout puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputBridge.h"
#include "engine/render/PngImage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "game/framework/Events.h"
#include "game/scenes/BuildList.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/ui/hud/Downloading.h"
#include "game/ui/hud/EnemyHeadshot.h"
#include "game/ui/hud/PlayerBulletsCount.h"
#include "game/ui/hud/PlayerHitMarker.h"
#include "game/ui/hud/PlayerCrosshair.h"
#include "game/ui/hud/PlayerHP.h"
#include "game/ui/hud/Radar.h"
#include "game/ui/hud/WeaponChoose.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

using namespace Engine;
using Vessik::Core::Events;

namespace {

// A screen size to run the test at. The name goes into the test's own name and into the file names
// of its pictures, so two screens must not share one.
struct Screen {
  const char* name;
  int width, height;
  // GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter,
  // so a failure reads "phone 1170x540" rather than a dump of bytes.
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }
};

// Each run opens a real window of the parameter's size, loads the whole arena into a world that
// draws there, and raises catalogue events to bring parts of the display up. Shoot writes the
// screen to a PNG and reads it back; Share then measures how much of one widget's rectangle has an
// expected colour. Checks are shares with a margin rather than exact pixels, so smoothed edges and
// whatever lies behind a widget do not break them.
class HudShot : public testing::TestWithParam<Screen> {
 protected:
  TestSupport::TempDir dir{"hud"};
  std::unique_ptr<Window> window;  // outlives the world, as in the program
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;

  void SetUp() override {
    std::string why;
    WindowSettings s;
    // The pictures are compared with the parameter's size, so the window must keep it.
    s.resizable = false;
    window = TestSupport::OpenTestWindow(GetParam().width, GetParam().height, why, s);
    // Skipping leaves SetUp here with no world and the test body does not run. TearDown still
    // does, and resetting the empty pointer is harmless.
    if (!window) GTEST_SKIP() << why;
    world = std::make_unique<World>();
    renderer = &world->GetModule<Renderer>();
    LogCapture quiet;
    // A fatal failure here also keeps the test body from running, so the body can use the renderer
    // without checking it.
    ASSERT_TRUE(renderer->DrawInto(window.get()));
    world->GetModule<WindowInputBridge>().Attach(window.get());
    // The returned references are dropped: the two calls are here so that both modules are in the
    // world before the scene loads.
    world->GetModule<EffectsRenderer>();
    world->GetModule<UIRenderer>();
    AudioSettings audio;
    audio.muted = true;
    world->GetModule<AudioSystem>().Configure(audio);
    world->Scenes().SetBuildList(Brakka::Scenes::BuildList());
    world->Scenes().LoadScene(Brakka::Scenes::ArenaSceneIndex);
    world->RunFrames(1);
    // The display waits for this announcement before it shows, so it is raised by hand after the
    // scene's first frame. The 40 frames after it let the elements fade in and the player settle.
    Events::SceneLoaded.Call();
    world->RunFrames(40);
  }
  // The world goes first, while the window its renderer draws into is still open.
  void TearDown() override { world.reset(); }

  template <class T>
  T* Find() {
    // The flag takes in inactive nodes too, so a hidden screen can be found before its event shows
    // it. With several matches the first one is returned.
    auto all = world->ActiveScene().FindComponents<T>(true);
    return all.empty() ? nullptr : all.front();
  }

  // BRAKKA_HUD_SHOTS=<folder> keeps the pictures there for a look.
  RgbaImage Shoot(const std::string& name) {
    const char* keep = std::getenv("BRAKKA_HUD_SHOTS");
    // The screen's name leads, as in "desktop-hud.png" and "phone-hud.png", so the two runs do not
    // overwrite each other in a shared folder.
    const std::string file = std::string(GetParam().name) + "-" + name + ".png";
    // A variable that is unset or set to an empty string both fall back to the test's temporary
    // folder.
    const std::string path = ((keep && *keep) ? std::filesystem::path(keep) : dir.Path()) / file;
    LogCapture quiet;
    EXPECT_TRUE(renderer->Screenshot(path));
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
  }

  /// The share of pixels inside `node`'s rectangle (shrunk by `inset` on each side)
  /// for which `test` holds.
  static float Share(const RgbaImage& image, const Node& node, const std::function<bool(Color)>& test,
                     float inset = 0) {
    const Rect r = node.GetComponent<RectTransform>()->GetRect();
    int hits = 0, all = 0;
    // The inset comes off both ends: a rectangle at x = 10, 20 wide, with an inset of 3 is read
    // from 13 up to and including 26.
    for (int y = int(r.y + inset); y < int(r.y + r.height - inset); ++y)
      for (int x = int(r.x + inset); x < int(r.x + r.width - inset); ++x) {
        // Pixels off the picture count in neither total, so a widget partly outside the screen is
        // judged by its visible part.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        ++all;
        // Rectangles measure y upwards from the bottom of the screen while picture rows run down
        // from the top. In a picture 540 high, y = 0 reads row 539.
        hits += test(image.PixelAt(x, image.height - 1 - y));
      }
    // An empty or wholly off-screen rectangle gives 0 instead of dividing by zero, so every
    // "greater than" check on it fails.
    return all ? float(hits) / float(all) : 0;
  }
  static bool White(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
  // Green has to lead both other channels by 0.3, which keeps out white and grey however bright
  // they are.
  static bool Green(Color c) { return c.g > 0.6f && c.g > c.r + 0.3f && c.g > c.b + 0.3f; }
  // The lead over red keeps white lettering and grey surfaces from passing as sky.
  static bool Sky(Color c) { return c.b > c.r + 0.15f && c.b > 0.6f; }
};

// One run walks through every state in turn: play, weapon wheel, pause, finish, loading. Each
// section closes what it opened or leads on to the next, so the order matters, and widgets found
// early are used again in later pictures.
TEST_P(HudShot, TheElementsAreWhereTheLayoutPutsThem) {
  ASSERT_EQ(renderer->ScreenSize().x, float(GetParam().width));
  // A zombie's strike from where it stands and a headshot notice, fully faded in.
  Brakka::ZombieBehaviour* zombie = Find<Brakka::ZombieBehaviour>();
  // The zombie is passed as the source of the strike, which gives the hit marker a direction to
  // point in.
  Events::PlayerZombieHit.Call(zombie);
  Events::EnemyHeadshot.Call();
  world->RunFrames(24);
  const RgbaImage hud = Shoot("hud");
  ASSERT_EQ(hud.width, GetParam().width);

  auto* hp = Find<Brakka::UI::PlayerHP>();
  ASSERT_NE(hp, nullptr);
  // The inset of 3 leaves out the rim of the bar, where its colour may blend with what surrounds
  // it.
  EXPECT_GT(Share(hud, hp->healthBar->GetNode(), Green, 3), 0.8f) << "a full green health bar, bottom left";
  const Rect bar = hp->healthBar->GetNode().GetComponent<RectTransform>()->GetRect();
  EXPECT_LT(bar.x, GetParam().width * 0.1f);
  EXPECT_LT(bar.y, GetParam().height * 0.1f);

  auto* count = Find<Brakka::UI::PlayerBulletsCount>();
  EXPECT_GT(Share(hud, count->bulletsCountText->GetNode(), White), 0.05f) << "the white count, bottom right";
  EXPECT_GT(count->bulletsCountText->GetNode().GetComponent<RectTransform>()->GetRect().x, GetParam().width * 0.6f);

  auto* radar = Find<Brakka::UI::Radar>();
  const Node& disc = radar->radarImg->GetNode();
  // Taking 30% off each side leaves the middle 40% of the square. The disc is round, so sky may
  // show in the rectangle's corners; a width of 220 leaves a square of 88 whose corners are about
  // 62 from the centre, well inside the radius of 110.
  EXPECT_EQ(Share(hud, disc, Sky, disc.GetComponent<RectTransform>()->GetRect().width * 0.3f), 0)
      << "the disc covers the sky, top left";
  // The marks are tiny next to the disc, hence a threshold of only 0.2% of the rectangle.
  EXPECT_GT(Share(hud, disc, [](Color c) { return c.r > 0.8f && c.g < 0.35f; }), 0.002f) << "red soldier marks";

  auto* crosshair = Find<Brakka::UI::PlayerCrosshair>();
  EXPECT_GT(Share(hud, *crosshair->peacefulCrosshair->GetNode().Children().front(), White), 0.5f)
      << "a white tick of the crosshair at the centre";

  auto* markers = Find<Brakka::UI::PlayerHitMarker>();
  // Copies are added after the template, so the last child is the marker of the strike raised
  // above. The template itself is inactive, which the next check relies on.
  const Node& marker = *markers->GetNode().Children().back();
  ASSERT_TRUE(marker.ActiveSelf()) << "a copy, not the template";
  EXPECT_GT(Share(hud, *marker.Children().front(), [](Color c) { return c.r > 0.7f && c.g < 0.4f; }), 0.2f)
      << "the hit marker's red arrow";
  const Node& notice = Find<Brakka::UI::EnemyHeadshot>()->info->GetNode();
  EXPECT_GT(Share(hud, notice, [](Color c) { return c.r > 0.85f && c.g < 0.5f; }), 0.05f) << "HEADSHOT";

  // The wheel, held open.
  Events::WeaponChooseStartRequest.Call();
  world->RunFrames(2);
  const RgbaImage wheel = Shoot("wheel");
  auto* chooser = Find<Brakka::UI::WeaponChoose>();
  const Node& rifleSlot = chooser->buttons[0]->GetNode();
  EXPECT_GT(Share(wheel, *chooser->buttons[0]->imageWeapon->GetNode().Children().front(), White, 1), 0.8f)
      << "the rifle's icon in the top slot";
  EXPECT_GT(Share(wheel, chooser->buttons[0]->textInfo->GetNode(), White), 0.03f) << "its ammunition";
  const Rect top = rifleSlot.GetComponent<RectTransform>()->GetRect();
  // On the 960 wide screen the slot's centre must be at 480, give or take 2 pixels. Its lower edge
  // must be above mid-height and its upper edge below the top of the screen.
  EXPECT_NEAR(top.Center().x, GetParam().width * 0.5f, 2);
  EXPECT_GT(top.y, GetParam().height * 0.5f);
  EXPECT_LT(top.y + top.height, float(GetParam().height)) << "the whole wheel fits on the screen";
  // The wheel is closed before the pause so that it plays no part in the next picture.
  Events::WeaponChooseFinishRequest.Call();

  // The pause screen over the dimmed arena.
  Events::GamePauseRequested.Call();
  world->RunFrames(3);
  const RgbaImage paused = Shoot("pause");
  // The title is looked up under its own screen because the finish screen has a child called
  // "Title" too.
  const Node& title = *world->ActiveScene().FindIncludingInactive("PauseScreen")->FindChild("Title");
  EXPECT_GT(Share(paused, title, White), 0.05f) << "PAUSED";
  // The same rectangle that was over 80% green in the first picture must now hold no green at all.
  EXPECT_EQ(Share(paused, hp->healthBar->GetNode(), Green, 3), 0) << "the display is hidden while paused";
  const Node& resume = *world->ActiveScene().FindIncludingInactive("Resume");
  EXPECT_GT(Share(paused, resume, White), 0.03f) << "RESUME";
  // Play is resumed before the player dies, so the finish screen is reached from normal play and
  // not from a pause.
  Events::GameResumeRequested.Call();
  world->RunFrames(20);

  // The finish screen, then the loading screen as a return home begins (announced
  // directly: no load follows, so the screen stays to be looked at).
  Brakka::PlayerBehaviour::instance->Die();
  world->RunFrames(30);
  const RgbaImage finished = Shoot("finish");
  const Node& over = *world->ActiveScene().FindIncludingInactive("FinishScreen")->FindChild("Title");
  EXPECT_GT(Share(finished, over, White), 0.05f) << "MATCH OVER";
  Events::GameLoadHomeScene.Call();
  world->RunFrames(30);
  const RgbaImage loading = Shoot("loading");
  auto* downloading = Find<Brakka::UI::Downloading>();
  // The fill is read with no frames run since the picture, so both show the same moment. At a fill
  // of 0.5 more than 0.35 of the rectangle must be orange, which leaves room for the bar's edges.
  const float filled = downloading->foreground->fillAmount;
  EXPECT_GT(filled, 0.3f);
  EXPECT_GT(Share(loading, downloading->foreground->GetNode(),
                  [](Color c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f; }),
            filled * 0.7f)
      << "the bar filled in orange";
  EXPECT_GT(Share(loading, downloading->progressText->GetNode(), White), 0.03f) << "the percentage";
}

// 960 by 540 is 16:9 and 1170 by 540 is 19.5:9; the height is the same, so only the width differs
// between the runs. GoogleTest accepts only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Screens, HudShot,
                         testing::Values(Screen{"desktop", 960, 540}, Screen{"phone", 1170, 540}),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
