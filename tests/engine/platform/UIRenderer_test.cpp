// Widgets and effects drawn for real (under Xvfb when there is no display),
// checked through screenshots of a black view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputBridge.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PngImage.h"
#include "engine/render/Renderer.h"
#include "support/TestWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

// One full channel each, so a mix-up of channels or layers shows plainly in a probe.
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// Compares the three colour channels and leaves alpha out. The default tolerance is about 15 of
// 255 levels, enough for rounding on the way through the picture file.
bool Near(Color a, Color b, float tolerance = 0.06f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}
std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Opens a small window, lets a world draw into it and gives each test one canvas on a black view.
// Pictures go through a PNG file in a temporary directory and are read back, so the saved file is
// what gets judged.
struct UIRenderScreenshot : testing::Test {
  static constexpr int kWidth = 320, kHeight = 240;
  TestSupport::TempDir dir{"uirender"};
  std::unique_ptr<Window> window;  // outlives the world, as in the program
  // Members are destroyed in reverse order, so standing below the window makes the world go first.
  std::unique_ptr<World> world;
  // This pointer and the two below lead into the world and are dead once it is reset.
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Node* canvas = nullptr;

  void SetUp() override {
    std::string why;
    WindowSettings s;
    // Without multisampling the window does not mix colours along the edges of shapes.
    s.msaaSamples = 0;
    window = TestSupport::OpenTestWindow(kWidth, kHeight, why, s);
    // Without a display the test is skipped with the reason, and its body does not run on the null
    // world.
    if (!window) GTEST_SKIP() << why;
    world = std::make_unique<World>();
    renderer = &world->GetModule<Renderer>();
    LogCapture quiet;
    ASSERT_TRUE(renderer->DrawInto(window.get()));
    world->GetModule<WindowInputBridge>().Attach(window.get());  // the canvases follow the window's size
    // The results are dropped; the calls are there to bring the two drawing modules into the
    // world.
    world->GetModule<UIRenderer>();
    world->GetModule<EffectsRenderer>();
    Node& cam = world->ActiveScene().CreateNode("Main Camera");
    cam.tag = "MainCamera";
    // Level with y = 1.5 and 5 m back, so the world point (0, 1.5, 0) falls in the middle of the
    // view.
    cam.SetPosition({0, 1.5f, -5});
    // On black, whatever passes Lit was drawn by the test itself.
    camera = &cam.AddComponent<Camera>([](Camera& c) { c.backgroundColor = Color::Black(); });
    canvas = &world->ActiveScene().CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }

  /// An element at `rect` (canvas units from the parent's lower-left corner) with an image.
  Node& Element(const char* name, Node& parent, Rect rect, const std::function<void(Image&)>& look) {
    Node& n = world->ActiveScene().CreateNode(name, &parent);
    n.AddComponent<RectTransform>([&](RectTransform& t) {
      // With anchors and pivot all in the lower-left corner, the anchored position is simply the
      // rectangle's corner and sizeDelta its full size.
      t.anchorMin = t.anchorMax = t.pivot = {0, 0};
      t.anchoredPosition = rect.Min();
      t.sizeDelta = rect.Size();
    });
    n.AddComponent<Image>([&](Image& i) { look(i); });
    return n;
  }
  Node& Element(const char* name, Rect rect, Color color) {
    return Element(name, *canvas, rect, [&](Image& i) { i.color = color; });
  }

  // Takes the picture without advancing the world. A failed shot or read is recorded but does not
  // stop the test, so the returned image may then be empty.
  RgbaImage Shoot(const char* name) {
    const std::string path = (dir.Path() / name).string();
    LogCapture quiet;
    EXPECT_TRUE(renderer->Screenshot(path));
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
  }
  // Steps once before shooting, so that elements made or changed since the last picture are laid
  // out first.
  RgbaImage Frame(const char* name) {
    world->Step(1.0f / 60);
    return Shoot(name);
  }
  // A pixel by screen coordinates (bottom-left origin).
  static Color At(const RgbaImage& image, Vector2 screen) {
    // Picture rows count from the top, so y is turned over: in a 240-pixel picture, screen y = 5
    // is read from row 234. Fractions are cut off, and the point must lie inside the picture.
    return image.PixelAt(int(screen.x), image.height - 1 - int(screen.y));
  }
  static int Count(const RgbaImage& image, Rect area, const std::function<bool(Color)>& test) {
    int n = 0;
    // The far edges are left out: an area of {0, 195, 200, 45} covers x 0 to 199 and y 195 to 239,
    // so it can touch the picture's border without leaving it.
    for (int y = int(area.y); y < int(area.y + area.height); ++y)
      for (int x = int(area.x); x < int(area.x + area.width); ++x) n += test(At(image, {float(x), float(y)}));
    return n;
  }
  // One full channel is enough to count as lit, while faint traces along smoothed edges are not.
  static bool Lit(Color c) { return c.r + c.g + c.b > 0.6f; }
};

TEST_F(UIRenderScreenshot, ARedCornerAndATitle) {
  Element("Corner", {0, 0, 40, 30}, kRed);
  Node& title = world->ActiveScene().CreateNode("Title", canvas);
  title.AddComponent<RectTransform>([](RectTransform& t) {
    // Hung from the canvas's top-left corner, the 200 x 45 box covers the rows from 195 up to the
    // top of the 240-pixel window.
    t.anchorMin = t.anchorMax = t.pivot = {0, 1};
    t.sizeDelta = {200, 45};
  });
  title.AddComponent<Text>([](Text& t) {
    t.text = "BRAKKA";
    t.fontSize = 32;
    t.alignment = Text::Align::TopLeft;
    t.color = kGreen;
  });
  const RgbaImage image = Frame("corner.png");
  EXPECT_TRUE(Near(At(image, {5, 5}), kRed)) << Describe(At(image, {5, 5}));
  // Just inside the corner opposite the origin; the two black probes below lie 5 pixels beyond the
  // right and upper edges.
  EXPECT_TRUE(Near(At(image, {38, 28}), kRed));
  EXPECT_TRUE(Near(At(image, {45, 5}), Color::Black())) << "the image ends at its rectangle";
  EXPECT_TRUE(Near(At(image, {5, 35}), Color::Black()));
  // The narrow tolerance counts only solid strokes and not their smoothed rims; 150 of the box's
  // 9000 pixels is a low bar that shows text is there.
  const int inked = Count(image, {0, 195, 200, 45}, [](Color c) { return Near(c, kGreen, 0.1f); });
  EXPECT_GT(inked, 150) << "green text in the top-left box";
  // The band from y = 60 to 179 lies between the red image, which ends at 30, and the title, which
  // starts at 195.
  EXPECT_EQ(Count(image, {0, 60, 320, 120}, Lit), 0) << "and nothing else";
}

TEST_F(UIRenderScreenshot, LaterAndHigherDrawOnTopHiddenOnesNotAtAll) {
  // One tree: a child over its parent, a later sibling over an earlier one.
  Node& parent = Element("Parent", {10, 10, 100, 100}, kRed);
  // The rectangle is measured from the parent's corner, so the child covers 10 to 60 on the screen
  // in both directions.
  Element("Child", parent, {0, 0, 50, 50}, [](Image& i) { i.color = kGreen; });
  Element("Sibling", {10, 10, 20, 20}, kBlue);
  // An inactive node and a disabled image draw nothing.
  Element("Hidden", {150, 10, 50, 50}, Color::White()).SetActive(false);
  Element("Disabled", {150, 10, 50, 50}, Color::White()).GetComponent<Image>()->SetEnabled(false);
  // A canvas made later but with a lower sort order stays below.
  Node& low = world->ActiveScene().CreateNode("Low Canvas");
  low.AddComponent<Canvas>([](Canvas& c) { c.sortOrder = -1; });
  Element("Under", low, {200, 150, 60, 60}, [](Image& i) { i.color = kRed; });
  // Same rectangle as the red one on the low canvas, so only the sort order can decide which is
  // seen.
  Element("Over", {200, 150, 60, 60}, kBlue);

  const RgbaImage image = Frame("order.png");
  // The point (80, 80) lies in the parent alone, (40, 40) also in the child, and (15, 15) in all
  // three images, so each probe settles one step of the order.
  EXPECT_TRUE(Near(At(image, {80, 80}), kRed)) << Describe(At(image, {80, 80}));
  EXPECT_TRUE(Near(At(image, {40, 40}), kGreen)) << "the child over its parent";
  EXPECT_TRUE(Near(At(image, {15, 15}), kBlue)) << "the later sibling over the child's tree";
  EXPECT_EQ(Count(image, {150, 10, 50, 50}, Lit), 0);
  EXPECT_TRUE(Near(At(image, {230, 180}), kBlue)) << "the higher canvas on top";
}

TEST_F(UIRenderScreenshot, ShapesFillsColoursAndPlacement) {
  // Probes sit on both sides of a shape's edge. In the circle case, (3, 3) is about 66 pixels from
  // the centre and stays dark, while (97, 50) is 47 away, inside the radius of 50.
  struct Probe {
    Vector2 at;  // pixels from the image's lower-left corner
    bool painted;
  };
  struct Case {
    const char* what;
    // Runs while the image is being added, after it was made white, so a case may choose its own
    // colour.
    std::function<void(Image&)> look;
    std::vector<Probe> probes;
    // Runs once the element is complete and may overwrite the rectangle it was given; left empty
    // where the standard square will do.
    std::function<void(Node&)> place = nullptr;  // rotation, scale, canvas scale
  } cases[] = {
      {"circle", [](Image& i) { i.sprite = Sprite::Circle(); }, {{{50, 50}, true}, {{3, 3}, false}, {{97, 50}, true}}},
      {"ring", [](Image& i) { i.sprite = Sprite::Ring(10); }, {{{50, 50}, false}, {{50, 95}, true}, {{5, 50}, true}}},
      {"rounded box",
       [](Image& i) { i.sprite = Sprite::RoundedBox(30); },
       {{{2, 2}, false}, {{50, 2}, true}, {{2, 50}, true}}},
      {"triangle",
       [](Image& i) { i.sprite = Sprite::Triangle(); },
       {{{50, 3}, true}, {{3, 3}, true}, {{50, 90}, true}, {{8, 90}, false}, {{92, 90}, false}}},
      {"horizontal fill from the right",
       [](Image& i) {
         i.fillMethod = Image::FillMethod::Horizontal;
         i.fillOrigin = 1;
         // Filled from the right, 0.3 covers x from 70 to 100: the probe at 90 is painted and the
         // one at 60 is not.
         i.fillAmount = 0.3f;
       },
       {{{90, 50}, true}, {{60, 50}, false}, {{10, 50}, false}}},
      {"vertical fill from the bottom",
       [](Image& i) {
         i.fillMethod = Image::FillMethod::Vertical;
         // The lower half, y from 0 to 50.
         i.fillAmount = 0.5f;
       },
       {{{50, 20}, true}, {{50, 80}, false}}},
      {"radial quarter from the top, clockwise",
       [](Image& i) {
         i.fillMethod = Image::FillMethod::Radial360;
         i.fillOrigin = 2;
         // A quarter turn clockwise from the top sweeps the upper right, so of the four quadrant
         // probes only (75, 75) is lit.
         i.fillAmount = 0.25f;
       },
       {{{75, 75}, true}, {{25, 75}, false}, {{75, 25}, false}, {{25, 25}, false}}},
      {"radial quarter from the left, counter-clockwise",
       [](Image& i) {
         i.fillMethod = Image::FillMethod::Radial360;
         i.fillOrigin = 3;
         // Against the clock from the left, the sweep goes down first and fills the lower-left
         // quadrant.
         i.fillClockwise = false;
         i.fillAmount = 0.25f;
       },
       {{{25, 25}, true}, {{25, 75}, false}, {{75, 25}, false}}},
      {"turned a quarter: a wide bar stands up",
       [](Image& i) { i.color = kRed; },
       {{{50, 90}, true}, {{50, 10}, true}, {{10, 50}, false}},
       [](Node& n) {
         RectTransform& t = *n.GetComponent<RectTransform>();
         t.sizeDelta = {100, 20};
         t.pivot = {0.5f, 0.5f};
         // The pivot is now the middle, so the position is the square's centre: 60 + 50 and 40 +
         // 50. Turned upright, the bar spans x from 40 to 60 within the square, which leaves (10,
         // 50) dark.
         t.anchoredPosition = {110, 90};  // centred on the case's square
         n.SetLocalEulerAngles({0, 0, 90});
       }},
      {"a canvas scale of 2 doubles a 50-unit box",
       [](Image& i) { i.color = kRed; },
       {{{5, 5}, true}, {{95, 95}, true}, {{105, 50}, false}},
       [](Node& n) {
         n.GetComponent<RectTransform>()->sizeDelta = {50, 50};
         // Position and size are both scaled, so the box covers the same 100-pixel square as the
         // other cases and the probes keep their meaning.
         n.GetComponent<RectTransform>()->anchoredPosition = {30, 20};  // (60, 40) pixels
         n.Parent()->GetComponent<Canvas>()->scaleFactor = 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The canvas is shared by the cases, so a scale set by an earlier one must not carry over.
    canvas->GetComponent<Canvas>()->scaleFactor = 1;
    // Each case in a fresh 100 x 100 element at (60, 40).
    Node& n = Element("Case", *canvas, {60, 40, 100, 100}, [&](Image& i) {
      i.color = Color::White();
      c.look(i);
    });
    if (c.place) c.place(n);
    const RgbaImage image = Frame("case.png");
    for (const Probe& p : c.probes) {
      // Probes count from the element's corner, hence the shift by (60, 40).
      const Color got = At(image, {60 + p.at.x, 40 + p.at.y});
      EXPECT_EQ(Lit(got), p.painted) << "at (" << p.at.x << ", " << p.at.y << "): " << Describe(got);
    }
    // Taken away at once; left in place, it would show in the next case's picture.
    n.RemoveNow();
  }
}

TEST_F(UIRenderScreenshot, AlphaAndTintBlendOverWhatIsBelow) {
  Element("Back", {0, 0, 200, 100}, kBlue);
  // Half-clear red over blue should give about (0.5, 0, 0.5).
  Element("Glass", {0, 0, 100, 100}, Color{1, 0, 0, 0.5f});
  Node& pressed = Element("Pressed", {100, 0, 100, 100}, kGreen);
  // The tint multiplies the image's own colour, so full green drops to about 0.5, inside the
  // bounds of 0.3 and 0.7.
  pressed.GetComponent<Image>()->SetTint({0.5f, 0.5f, 0.5f, 1});
  // Last in the tree and white: if its zero alpha were ignored, the tinted probe would read 1 and
  // break the upper bound.
  Element("Invisible", {0, 0, 200, 100}, Color{1, 1, 1, 0});
  const RgbaImage image = Frame("alpha.png");
  const Color glass = At(image, {50, 50}), tinted = At(image, {150, 50});
  // Blending happens on the colours as written, so half-and-half lands near the middle.
  EXPECT_GT(glass.r, 0.3f) << Describe(glass);
  EXPECT_GT(glass.b, 0.3f) << Describe(glass);
  EXPECT_GT(tinted.g, 0.3f) << Describe(tinted);
  EXPECT_LT(tinted.g, 0.7f) << Describe(tinted);
}

TEST_F(UIRenderScreenshot, TextSitsWhereItsAlignmentSays) {
  Node& n = world->ActiveScene().CreateNode("Label", canvas);
  n.AddComponent<RectTransform>([](RectTransform& t) {
    // Anchors in opposite corners with no extra size make the label's rectangle the whole canvas,
    // so the alignment alone decides where the text lands.
    t.SetAnchors({0, 0}, {1, 1});
    t.sizeDelta = {};
  });
  Text& text = n.AddComponent<Text>([](Text& t) {
    t.text = "Ammo 30";
    t.fontSize = 28;
  });
  // Each quarter is 160 x 120 pixels. The upper two start at y = 120 because screen coordinates
  // count from the bottom.
  const Rect quarters[4] = {{0, 120, 160, 120}, {160, 120, 160, 120}, {0, 0, 160, 120}, {160, 0, 160, 120}};
  const struct {
    Text::Align align;
    int quarter;  // 0 upper left, 1 upper right, 2 lower left, 3 lower right
  } cases[] = {{Text::Align::TopLeft, 0}, {Text::Align::TopRight, 1}, {Text::Align::BottomLeft, 2},
               {Text::Align::BottomRight, 3}};
  for (const auto& c : cases) {
    // The same Text is changed between pictures, so a layout kept from the last alignment would
    // fail here.
    text.alignment = c.align;
    const RgbaImage image = Frame("text.png");
    // Every quarter is checked in both directions: the chosen one must hold more than 20 lit
    // pixels and the other three must not.
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(Count(image, quarters[q], Lit) > 20, q == c.quarter)
          << "alignment " << int(c.align) << ", quarter " << q;
  }
}

TEST_F(UIRenderScreenshot, ParticlesAndLinesShowWhereTheirNodesPutThem) {
  Node& emitter = world->ActiveScene().CreateNode("Sparks");
  emitter.SetPosition({-1.5f, 1.5f, 0});
  // No steady emission, a burst of one, no speed and a long life: a single still particle that
  // stays on its node.
  ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.emissionRate = 0;
    p.burstCount = 1;
    p.startSpeed = 0;
    p.startSize = 1;
    p.startLifetime = 100;
    p.startColor = {0, 1, 1};
  });
  sparks.Play();
  // Points along the node's x axis; the node is turned so that they run up the screen.
  Node& arc = world->ActiveScene().CreateNode("Arc");
  arc.SetPosition({1.5f, 0.5f, 0});
  // A quarter turn about z carries the local point (2, 0, 0) to (0, 2, 0), so the line runs from
  // (1.5, 0.5, 0) up to (1.5, 2.5, 0).
  arc.SetLocalEulerAngles({0, 0, 90});
  arc.AddComponent<LineRenderer>([](LineRenderer& l) {
    l.useWorldSpace = false;
    l.width = 0.2f;
    l.color = {1, 0.5f, 0};
    const Vector3 points[] = {{0, 0, 0}, {2, 0, 0}};
    l.SetPositions(points);
  });
  const RgbaImage image = Frame("effects.png");
  const Vector3 dot = camera->WorldToScreenPoint(emitter.Position());
  EXPECT_TRUE(Near(At(image, {dot.x, dot.y}), {0, 1, 1}, 0.1f)) << Describe(At(image, {dot.x, dot.y}));
  // Half-way along the turned line.
  const Vector3 mid = camera->WorldToScreenPoint({1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(At(image, {mid.x, mid.y}), {1, 0.5f, 0}, 0.1f)) << Describe(At(image, {mid.x, mid.y}));
  // Here the middle of the line would be if the node's rotation were ignored.
  const Vector3 unturned = camera->WorldToScreenPoint({2.5f, 0.5f, 0});
  EXPECT_FALSE(Lit(At(image, {unturned.x, unturned.y}))) << "the points are in the node's space";
}

TEST_F(UIRenderScreenshot, SteadyFramesAllocateNothing) {
  // One of each sprite kind, with a texture that cannot be found, so that the failed lookup must
  // not allocate again in every frame.
  const Sprite sprites[] = {Sprite::Box(), Sprite::Circle(), Sprite::RoundedBox(6), Sprite::Ring(4),
                            Sprite::Triangle(), Sprite::Texture("no such picture")};
  // Six 40-pixel widgets 50 pixels apart end at x = 290, all inside the 320-pixel window and so
  // really drawn.
  for (int i = 0; i < 6; ++i)
    Element("Widget", *canvas, {float(i) * 50, 10, 40, 40}, [&](Image& im) {
      im.sprite = sprites[i];
      im.fillMethod = Image::FillMethod::Radial360;
      im.fillAmount = 0.7f;
    });
  Node& label = world->ActiveScene().CreateNode("Label", canvas);
  label.AddComponent<RectTransform>();
  label.AddComponent<Text>([](Text& t) { t.text = "Health 100"; });
  Node& smoke = world->ActiveScene().CreateNode("Smoke");
  smoke.AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.playOnEnable = true;
    p.emissionRate = 50;
    // 50 particles a second living half a second level off at about 25 alive, after which the
    // buffers have no reason to grow.
    p.startLifetime = 0.5f;
  });
  smoke.AddComponent<LineRenderer>([](LineRenderer& l) {
    l.useWorldSpace = false;
    const Vector3 points[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}};
    l.SetPositions(points);
  });
  {
    // The capture ends with this block, so it plays no part in the frames that are counted.
    LogCapture log;
    world->RunFrames(60);  // pictures load, the smoke reaches its steady count, buffers fill
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no such picture"), 1) << "a missing picture is reported once";
  }
  // Counting starts only after the warm-up, since first-time loading and buffer growth are allowed
  // to allocate.
  TestSupport::AllocationCounter counter;
  world->RunFrames(20);
  EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(UIRenderScreenshot, TheBridgeFollowsTheWindowAndLocksItsCursor) {
  InputSystem& input = world->GetModule<InputSystem>();
  // Compared as a difference, because the window may have been polled before this point.
  const uint64_t polls = window->PollCount();
  world->Step(1.0f / 60);
  EXPECT_EQ(window->PollCount(), polls + 1) << "polled once a frame, by the bridge";
  EXPECT_EQ(input.ScreenSize(), (Vector2{float(window->DrawableWidth()), float(window->DrawableHeight())}));
  LogCapture log;
  input.LockCursor();
  // Whether the mouse can be locked depends on the display, so the warning leads to a skip instead
  // of a failure.
  if (log.CountContaining(LogLevel::Warning, "cursor lock is not available") > 0)
    GTEST_SKIP() << "this display has no relative mouse mode";
  EXPECT_TRUE(window->RelativeMouseMode());
  input.UnlockCursor();
  EXPECT_FALSE(window->RelativeMouseMode());
}

// The window belongs to whoever opened it; closing it under a running world must
// leave the renderer and the bridge headless, not holding a dangling window.
TEST_F(UIRenderScreenshot, AWindowClosedFirstLeavesTheRendererAndTheBridgeHeadless) {
  InputSystem& input = world->GetModule<InputSystem>();
  WindowInputBridge& bridge = world->GetModule<WindowInputBridge>();
  world->Step(1.0f / 60);
  // The checks right below run without a step in between, so both modules must let go of the
  // window while it closes and not in some later frame.
  window.reset();
  EXPECT_FALSE(renderer->IsDrawing());
  EXPECT_EQ(renderer->GetWindow(), nullptr);
  EXPECT_EQ(bridge.AttachedWindow(), nullptr);
  // Without a window, the size comes from the headless settings.
  EXPECT_EQ(renderer->ScreenSize(),
            (Vector2{float(renderer->settings.headlessWidth), float(renderer->settings.headlessHeight)}));
  // Frames must go on running with nothing to draw into.
  world->RunFrames(3);
  input.LockCursor();  // reaches no window
  input.UnlockCursor();
  LogCapture log;
  // A picture cannot be taken without a window: the call returns false and logs a single error.
  EXPECT_FALSE(renderer->Screenshot((dir.Path() / "none.png").string()));
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "running headless"), 1);
}

// The other order: a world that goes first leaves the window open and usable.
TEST_F(UIRenderScreenshot, AWorldDroppedFirstLeavesTheWindowOpen) {
  world->Step(1.0f / 60);
  // The renderer, camera and canvas pointers die here; only the window may be used afterwards.
  world.reset();
  window->PollEvents();
  // Polling and swapping both need a live window, so they would show if the world had closed it on
  // its way out.
  window->SwapBuffers();
  EXPECT_GT(window->DrawableWidth(), 0);
}

}  // namespace
