// Drawing for real (under Xvfb when there is no display): a scene, the 3-D list
// and the 2-D overlay, checked through screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "support/DrawingTest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngImage.h"
#include "engine/render/Renderer.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

const Color kSky{0.35f, 0.55f, 0.85f};
const Color kFloor{0.25f, 0.65f, 0.25f};
const Color kBox{0.85f, 0.2f, 0.15f};

bool Near(Color a, Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}
std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

/// Queues drawing from OnFrame, as a widget or a particle system would.
class Painter : public Behaviour {
 public:
  std::function<void(Renderer&)> paint;
  void OnFrame() override {
    if (paint) paint(GetWorld().GetModule<Renderer>());
  }
};

struct RenderScreenshot : TestSupport::DrawingTest {
  TestSupport::TempDir dir{"render"};
  Camera* camera = nullptr;
  MeshRenderer* box = nullptr;

  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    BuildScene();
  }

  // A green floor below a camera looking slightly down at a box, lit from
  // behind the camera's left shoulder.
  void BuildScene() {
    Scene& scene = world->ActiveScene();
    Node& cam = scene.CreateNode("Main Camera");
    cam.tag = "MainCamera";
    cam.SetPosition({0, 2, -6});
    cam.SetEulerAngles({10, 0, 0});
    camera = &cam.AddComponent<Camera>([](Camera& c) { c.backgroundColor = kSky; });
    Node& floor = scene.CreateNode("Floor");
    floor.SetLocalScale({10, 1, 10});
    floor.AddComponent<MeshRenderer>([](MeshRenderer& m) {
      m.primitive = PrimitiveMesh::Plane;
      m.color = kFloor;
    });
    Node& b = scene.CreateNode("Box");
    b.SetPosition({0, 0.75f, 0});
    b.SetLocalScale({1.5f, 1.5f, 1.5f});
    box = &b.AddComponent<MeshRenderer>([](MeshRenderer& m) { m.color = kBox; });
    Node& sun = scene.CreateNode("Sun");
    sun.SetEulerAngles({50, 20, 0});
    sun.AddComponent<DirectionalLight>();
  }

  // BRAKKA_RENDER_SHOTS=<folder> keeps the pictures there for a look.
  RgbaImage Shoot(const char* name) {
    const char* keep = std::getenv("BRAKKA_RENDER_SHOTS");
    const std::string path = ((keep && *keep) ? std::filesystem::path(keep) : dir.Path()) / name;
    LogCapture quiet;
    EXPECT_TRUE(renderer->Screenshot(path));
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
  }

  // A pixel by the engine's screen coordinates (bottom-left origin).
  static Color At(const RgbaImage& image, Vector2 screen) {
    return image.PixelAt(int(screen.x), image.height - 1 - int(screen.y));
  }
};

TEST_F(RenderScreenshot, SkyAboveFloorBelowAndALitBoxInTheMiddle) {
  world->Step(1.0f / 60);
  const RgbaImage image = Shoot("scene.png");
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  for (int x : {5, kWidth / 2, kWidth - 5}) {
    const Color top = image.PixelAt(x, 3);
    EXPECT_TRUE(Near(top, kSky)) << "top row at " << x << " is sky, got " << Describe(top);
    const Color bottom = image.PixelAt(x, kHeight - 3);
    EXPECT_GT(bottom.g, bottom.r + 0.15f) << "bottom row at " << x << " is floor, got " << Describe(bottom);
    EXPECT_GT(bottom.g, bottom.b + 0.15f) << Describe(bottom);
  }
  // The box's face toward the camera catches the sun: far brighter than the
  // ambient light alone would make it.
  const Color centre = image.PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, kBox.r * renderer->settings.ambientColor.r + 0.25f) << Describe(centre);
  EXPECT_GT(centre.r, centre.g * 2.5f) << "box-coloured: " << Describe(centre);

  // The same shape as a custom mesh whose normals are left to the renderer, in
  // another colour; and the sky as a gradient.
  auto mesh = std::make_shared<Mesh>(Mesh::Primitive(PrimitiveMesh::Box));
  mesh->normals.clear();
  box->mesh = mesh;
  box->color = {0.2f, 0.3f, 0.9f};
  camera->background = CameraBackground::SkyGradient;
  camera->skyTopColor = {0.1f, 0.2f, 0.6f};
  camera->skyHorizonColor = {0.9f, 0.9f, 0.9f};
  world->Step(1.0f / 60);
  const RgbaImage second = Shoot("custom.png");
  const Color blue = second.PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_GT(blue.b, blue.r * 2) << Describe(blue);
  EXPECT_GT(blue.b, 0.5f) << "lit: " << Describe(blue);
  // Up the screen the sky turns from the horizon's colour toward the top's.
  const float horizonY = camera->WorldToScreenPoint(camera->GetNode().Position() + Vector3{0, 0, 100}).y;
  const Color nearHorizon = At(second, {5, horizonY + 4}), high = At(second, {5, kHeight - 2});
  EXPECT_GT(nearHorizon.r, high.r + 0.2f) << Describe(nearHorizon) << " vs " << Describe(high);
  EXPECT_GT(high.b, high.r) << Describe(high);
}

TEST_F(RenderScreenshot, OverlayAndWorldItemsLandWhereTheyArePut) {
  const Vector3 billboardAt{3, 3.5f, 8};
  auto& painter = world->ActiveScene().CreateNode("Painter").AddComponent<Painter>();
  painter.paint = [&](Renderer& r) {
    r.WorldLines().Line({-20, 2.5f, 10}, {20, 2.5f, 10}, 0.3f, {1, 0.5f, 0});
    r.WorldLines().Billboard(billboardAt, {1.5f, 1.5f}, {0, 1, 1});
    Overlay2D& o = r.Overlay();
    o.FillRect({0, 0, 40, 30}, {1, 1, 0});
    ShapeDraw half;  // the right half of a circle: clockwise from the top
    half.rect = {200, 150, 80, 80};
    half.shape = ShapeKind::Ellipse;
    half.color = {1, 0, 1};
    half.fill = FillMethod::Radial;
    half.fillAmount = 0.5f;
    half.fillOrigin = FillOrigin::Top;
    o.Draw(half);
    TextStyle style;
    style.size = 32;
    style.bold = true;
    o.Text("BRAKKA", ScreenRect{0, 195, 200, 45}, style);
  };
  world->Step(1.0f / 60);
  // Nothing queued since that frame: the screenshot shows what it drew.
  const RgbaImage image = Shoot("overlay.png");

  EXPECT_TRUE(Near(At(image, {5, 5}), {1, 1, 0})) << "origin at the bottom-left: " << Describe(At(image, {5, 5}));
  EXPECT_TRUE(Near(At(image, {255, 190}), {1, 0, 1})) << "filled half";
  EXPECT_FALSE(Near(At(image, {225, 190}), {1, 0, 1})) << "empty half";
  int inked = 0;
  for (int y = 200; y < 235; ++y)
    for (int x = 0; x < 200; ++x) inked += Near(At(image, {float(x), float(y)}), Color::White(), 0.1f);
  EXPECT_GT(inked, 150) << "white text pixels";

  // The 3-D items appear where the camera maths say they do.
  const Vector3 line = camera->WorldToScreenPoint({-5, 2.5f, 10});
  EXPECT_TRUE(Near(At(image, {line.x, line.y}), {1, 0.5f, 0}, 0.05f)) << Describe(At(image, {line.x, line.y}));
  const Vector3 dot = camera->WorldToScreenPoint(billboardAt);
  EXPECT_TRUE(Near(At(image, {dot.x, dot.y}), {0, 1, 1}, 0.05f)) << Describe(At(image, {dot.x, dot.y}));

  // The next frame queues nothing: the items are gone.
  painter.paint = nullptr;
  world->Step(1.0f / 60);
  world->Step(1.0f / 60);
  EXPECT_TRUE(renderer->Overlay().Vertices().empty());
  const RgbaImage later = Shoot("cleared.png");
  EXPECT_FALSE(Near(At(later, {5, 5}), {1, 1, 0}));
}

TEST_F(RenderScreenshot, SteadyFramesAllocateNothing) {
  for (int i = 0; i < 40; ++i) {
    Node& n = world->ActiveScene().CreateNode("crate");
    n.SetPosition({float(i % 8) - 4, 0.5f, float(i / 8) * 2});
    n.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.primitive = PrimitiveMesh(i % kPrimitiveMeshCount); });
  }
  const std::vector<Vector3> trail{{0, 1, 0}, {1, 2, 1}, {2, 1, 2}, {3, 2, 3}};
  world->ActiveScene().CreateNode("Hud").AddComponent<Painter>().paint = [&](Renderer& r) {
    r.Overlay().FillRoundedRect({10, 10, 100, 30}, 8, {0, 0, 0, 0.5f});
    r.Overlay().Text("Ammo 30 / 90", ScreenRect{10, 10, 100, 30}, TextStyle{});
    r.WorldLines().Polyline(trail, 0.1f, Color::White());
    r.WorldLines().Billboard({0, 2, 0}, {0.5f, 0.5f}, Color::White(), TextureHandle::SoftDot(), 0, BlendMode::Additive);
  };
  world->RunFrames(5);  // first frames fill the buffers and the glyph atlas
  TestSupport::AllocationCounter counter;
  world->RunFrames(20);
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(renderer->LastFrameStats().meshes, 42);
}

TEST_F(RenderScreenshot, MeshesOutsideTheViewAreLeftOutAndCountedAndThePictureStaysTheSame) {
  world->Step(1.0f / 60);
  const RgbaImage before = Shoot("before.png");
  // Behind the camera, far to one side, and one whose bounds only just reach in.
  for (Vector3 p : {Vector3{0, 2, -12}, Vector3{60, 1, 0}, Vector3{-40, 0.5f, 5}}) {
    Node& n = world->ActiveScene().CreateNode("Hidden");
    n.SetPosition(p);
    n.AddComponent<MeshRenderer>();
  }
  Node& edge = world->ActiveScene().CreateNode("Edge");
  edge.SetPosition({-9, 1, 10});
  edge.SetLocalScale({8, 1, 1});
  edge.AddComponent<MeshRenderer>();
  world->Step(1.0f / 60);
  EXPECT_EQ(renderer->LastFrameStats().culled, 3);
  EXPECT_EQ(renderer->LastFrameStats().meshes, 3);  // floor, box and the edge
  const RgbaImage after = Shoot("after.png");
  EXPECT_TRUE(Near(At(after, {kWidth / 2.0f, kHeight / 2.0f}), At(before, {kWidth / 2.0f, kHeight / 2.0f})));
  EXPECT_TRUE(Near(At(after, {5, kHeight - 5.0f}), At(before, {5, kHeight - 5.0f})));
}

// Pixels whose colour differs by more than one level in any channel.
int DifferentPixels(const RgbaImage& a, const RgbaImage& b) {
  if (a.rgba.size() != b.rgba.size()) return -1;
  int different = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 3; ++c) differs |= std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 1;
    different += differs;
  }
  return different;
}

TEST_F(RenderScreenshot, CopiesOfAMeshGoOutAsOneDrawAndLookAsIfDrawnOneByOne) {
  // Each copy keeps its own place, turn, stretch and colour; a mirroring scale,
  // a surface texture or another texture size needs a draw of its own, and so
  // does every see-through mesh.
  struct Look {
    PrimitiveMesh shape;
    Vector3 at, scale;
    float yaw;
    Color color;
    SurfaceTexture surface = SurfaceTexture::None;
    float textureScale = 2;
  };
  const PrimitiveMesh box = PrimitiveMesh::Box, ball = PrimitiveMesh::Sphere;
  const Look looks[] = {
      {box, {-3.5f, 0.4f, 1}, {0.8f, 0.8f, 0.8f}, 0, {0.9f, 0.9f, 0.2f}},
      {box, {-2, 0.6f, 3}, {0.6f, 1.2f, 0.6f}, 30, {0.2f, 0.4f, 0.9f}},
      {box, {2.2f, 0.3f, 1.5f}, {1.4f, 0.6f, 0.5f}, -20, {0.9f, 0.5f, 0.1f}},
      {box, {3.5f, 1, 4}, {0.5f, 2, 0.5f}, 45, {0.6f, 0.2f, 0.7f}},
      {box, {-1.2f, 0.4f, -1}, {-0.8f, 0.8f, 0.8f}, 25, {0.3f, 0.8f, 0.8f}},
      {box, {1.3f, 0.4f, -1.5f}, {0.7f, 0.8f, -0.7f}, -35, {0.8f, 0.8f, 0.8f}},
      {box, {-3, 0.5f, 5}, {1, 1, 1}, 10, Color::White(), SurfaceTexture::Brick, 1},
      {box, {-1, 0.5f, 5.5f}, {1.5f, 1, 1}, 0, {1, 0.8f, 0.8f}, SurfaceTexture::Brick, 1},
      {box, {1, 0.5f, 5.5f}, {1, 1, 1}, 0, Color::White(), SurfaceTexture::Brick, 3},
      {ball, {-2.5f, 0.5f, 0}, {1, 1, 1}, 0, {0.9f, 0.3f, 0.3f}},
      {ball, {2.5f, 0.7f, 3}, {1.4f, 1.4f, 1.4f}, 0, {0.3f, 0.9f, 0.3f}},
      {ball, {0, 0.4f, 3.5f}, {0.8f, 0.8f, 0.8f}, 0, Color::White(), SurfaceTexture::Wood, 1},
      {box, {-1.5f, 1.2f, -2.5f}, {1, 1, 0.05f}, 0, {1, 1, 1, 0.4f}},
      {box, {1.5f, 1.2f, -2.5f}, {1, 1, 0.05f}, 0, {1, 0.6f, 0.6f, 0.5f}},
  };
  for (const Look& look : looks) {
    Node& n = world->ActiveScene().CreateNode("Copy");
    n.SetPosition(look.at);
    n.SetEulerAngles({0, look.yaw, 0});
    n.SetLocalScale(look.scale);
    n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
      m.primitive = look.shape;
      m.color = look.color;
      m.surface = look.surface;
      m.textureScale = look.textureScale;
    });
  }
  world->Step(1.0f / 60);
  const RgbaImage together = Shoot("together.png");
  const RenderStats grouped = renderer->LastFrameStats();

  // The same scene with nothing shared: every renderer its own copy of its shape.
  for (MeshRenderer* m : renderer->MeshRenderers())
    m->mesh = std::make_shared<Mesh>(Mesh::Primitive(m->primitive));
  world->Step(1.0f / 60);
  const RgbaImage apart = Shoot("apart.png");
  const RenderStats single = renderer->LastFrameStats();

  EXPECT_EQ(DifferentPixels(together, apart), 0);
  EXPECT_EQ(grouped.meshes, single.meshes);
  EXPECT_EQ(grouped.meshes, 16);  // the floor, the box and the copies
  EXPECT_EQ(grouped.shadowCasters, single.shadowCasters);
  // Seven opaque looks (plain, mirrored, brick at 1 m and at 3 m boxes, plain and
  // wooden balls, the floor), two panes one by one, and three shapes casting shadows.
  EXPECT_EQ(grouped.drawCalls, 7 + 2 + 3);
  EXPECT_EQ(grouped.instancedGroups, 4 + 2);
  EXPECT_EQ(single.drawCalls, 14 + 2 + 14);
  EXPECT_EQ(single.instancedGroups, 0);
}

}  // namespace

TEST_F(RenderScreenshot, ASeeThroughMeshTintsWhatIsBehindItFromOutsideAndInside) {
  // A white pane with alpha 0.5 between the camera and the red box.
  Node& pane = world->ActiveScene().CreateNode("Pane");
  pane.SetPosition({0, 1, -3});
  pane.SetLocalScale({3, 3, 0.05f});
  pane.AddComponent<MeshRenderer>([](MeshRenderer& m) { m.color = {1, 1, 1, 0.5f}; });
  world->Step(1.0f / 60);
  const RgbaImage behind = Shoot("pane.png");
  const Color c = behind.PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, c.g + 0.1f) << "the box still shows through: " << Describe(c);
  EXPECT_GT(c.g, 0.3f) << "whitened by the pane: " << Describe(c);

  // The camera inside a big see-through box: its inner faces tint the sky.
  pane.SetPosition(camera->GetNode().Position());
  pane.SetLocalScale({40, 40, 40});
  pane.GetComponent<MeshRenderer>()->color = {1, 0, 0, 0.5f};
  world->Step(1.0f / 60);
  const Color sky = Shoot("inside.png").PixelAt(kWidth / 2, 3);
  EXPECT_GT(sky.r / sky.g, kSky.r / kSky.g + 0.3f) << "sky seen through the inner face: " << Describe(sky);
  EXPECT_GT(sky.b, 0.2f) << "and still the sky behind it: " << Describe(sky);
}
