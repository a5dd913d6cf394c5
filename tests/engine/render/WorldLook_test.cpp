// The look of the world, through screenshots: the sun's shadow beside a box, the
// distance fog, painted ground; and the generated surface textures themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/LightFlash.h"
#include "engine/physics/Terrain.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceTexture.h"
#include "support/TempDir.h"
#include "support/DrawingTest.h"

using namespace Engine;

namespace {

// The weights add up to 1, so white gives 1 and the margins in the tests are fractions of full
// brightness.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// Sum of the three channel differences: 0 for equal colours, 3 between black and white.
float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Fixture for the picture tests: a scene with a main camera and a sun, which each test aims for
// itself. A test places boxes, calls Shoot() for a picture, then uses Seen() to read the colour at
// chosen world points, so it needs no fixed pixel coordinates.
struct WorldLook : TestSupport::DrawingTest {
  TestSupport::TempDir dir{"worldlook"};
  Camera* camera = nullptr;
  Node* sun = nullptr;

  void SetUp() override {
    DrawingTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before `world` is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Scene& scene = world->ActiveScene();
    Node& cam = scene.CreateNode("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>([](Camera& c) { c.backgroundColor = {0.7f, 0.78f, 0.88f}; });
    sun = &scene.CreateNode("Sun");
    sun->AddComponent<DirectionalLight>();
  }

  // `at` is the centre of the box and `size` its full extent: a floor at y = -0.05 with height 0.1
  // has its top at y = 0. The renderer is returned so that a caller can change it further, for
  // example to clear castShadows.
  MeshRenderer& Box(const char* name, Vector3 at, Vector3 size, Color color) {
    Node& n = world->ActiveScene().CreateNode(name);
    n.SetPosition(at);
    n.SetLocalScale(size);
    return n.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.color = color; });
  }

  // BRAKKA_RENDER_SHOTS=<folder> keeps the pictures there for a look.
  RgbaImage Shoot(const char* name) {
    // Every shot first moves the world on by one frame, so anything that runs on time, such as a
    // flash, is 1/60 s older in the picture.
    world->Step(1.0f / 60);
    const char* keep = std::getenv("BRAKKA_RENDER_SHOTS");
    // An unset or empty variable falls back to the test's own temporary folder.
    const std::string path = ((keep && *keep) ? std::filesystem::path(keep) : dir.Path()) / name;
    LogCapture quiet;
    EXPECT_TRUE(renderer->Screenshot(path));
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
  }

  // The colour where a world point lands on the picture.
  Color Seen(const RgbaImage& image, Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    // Screen y counts up from the bottom while image rows count down from the top, so y = 0 reads
    // the last row. The point must project inside the picture; nothing here checks that.
    return image.PixelAt(int(p.x), image.height - 1 - int(p.y));
  }
};

TEST_F(WorldLook, TheSunCastsABoxsShadowOnTheGroundBesideItAndTheSwitchTurnsItOff) {
  camera->GetNode().SetPosition({0, 6, -8});
  camera->GetNode().SetEulerAngles({35, 0, 0});
  // The floor casts no shadow itself, which leaves the box as the only caster in the scene.
  Box("Floor", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.6f, 0.6f, 0.6f}).castShadows = false;
  Box("Box", {0, 1, 0}, {2, 2, 2}, {0.8f, 0.3f, 0.2f});
  // High in the west: light runs down and east, the shadow falls east of the box.
  sun->SetEulerAngles({60, 90, 0});
  // The box covers x from -1 to 1, so both points lie 0.6 outside it, one on each side. With the
  // sun 60 degrees down, a box 2 high throws a shadow 2 / tan 60, about 1.15 long, reaching x =
  // 2.15; 1.6 is well inside.
  const Vector3 shaded{1.6f, 0, 0}, sunny{-1.6f, 0, 0};

  const RgbaImage image = Shoot("shadow.png");
  const Color dark = Seen(image, shaded), lit = Seen(image, sunny);
  EXPECT_LT(Luma(dark), Luma(lit) - 0.15f) << "shadow " << Describe(dark) << " beside lit ground " << Describe(lit);
  EXPECT_GT(renderer->LastFrameStats().shadowCasters, 0);

  // Only the switch changes between the two shots, so the same two points must now match in
  // brightness.
  renderer->settings.shadows = false;
  const RgbaImage off = Shoot("no-shadow.png");
  EXPECT_NEAR(Luma(Seen(off, shaded)), Luma(Seen(off, sunny)), 0.03f) << "no shadow with shadows off";
  EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 0);
}

TEST_F(WorldLook, ACasterOutOfViewStillShadowsWhatIsSeenAndOneBeyondTheMapIsLeftOut) {
  camera->GetNode().SetPosition({0, 6, -8});
  camera->GetNode().SetEulerAngles({35, 0, 0});
  Box("Floor", {0, -0.05f, 0}, {60, 0.1f, 60}, {0.6f, 0.6f, 0.6f}).castShadows = false;
  // A tower behind the camera, the sun low behind it: its shadow runs forward
  // into the picture, the tower itself is not in it.
  Box("Tower", {0, 4, -16}, {2, 8, 2}, {0.8f, 0.3f, 0.2f});
  Box("Far Away", {400, 1, 0}, {2, 2, 2}, {0.8f, 0.3f, 0.2f});
  sun->SetEulerAngles({30, 0, 0});
  // The tower is 8 high and its front face is at z = -15. At 30 degrees its shadow runs 8 / tan
  // 30, about 13.9 forward, to roughly z = -1.1, so z = -3 is covered. The tower is only 2 wide,
  // which leaves x = 4 in the sun.
  const Vector3 shaded{0, 0, -3}, sunny{4, 0, -3};

  const RgbaImage image = Shoot("tower-shadow.png");
  const Color dark = Seen(image, shaded), lit = Seen(image, sunny);
  EXPECT_LT(Luma(dark), Luma(lit) - 0.15f) << "shadow " << Describe(dark) << " beside lit ground " << Describe(lit);
  // Culling from the view and choosing shadow casters are separate decisions: the tower counts as
  // culled and still casts, while the box at x = 400 does neither job.
  EXPECT_EQ(renderer->LastFrameStats().culled, 2) << "neither box is in view";
  EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 1) << "only the tower reaches the shadow map";
}

TEST_F(WorldLook, FarSurfacesFadeTowardTheFogColourNearOnesKeepTheirOwn) {
  // The fog is expected to fade to the camera's background colour, so that is the colour to
  // measure against.
  const Color fog = camera->backgroundColor;
  camera->GetNode().SetPosition({0, 1, 0});
  // Behind the camera, so both boxes show their lit faces alike.
  sun->SetEulerAngles({30, 0, 0});
  const Color red{0.8f, 0.15f, 0.1f};
  Box("Near", {-1.5f, 1, 8}, {1, 1, 1}, red);
  Box("Far", {12, 1, 110}, {8, 8, 1}, red);
  // Centres of the faces turned to the camera: half the depth of 1 is taken from each box's z,
  // giving 8 - 0.5 and 110 - 0.5. The boxes stand on opposite sides of the view axis, so the near
  // one doesn't hide the far one.
  const Vector3 nearFace{-1.5f, 1, 7.5f}, farFace{12, 1, 109.5f};

  const RgbaImage image = Shoot("fog.png");
  const Color nearC = Seen(image, nearFace), farC = Seen(image, farFace);
  EXPECT_LT(Distance(farC, fog), Distance(nearC, fog) - 0.3f)
      << "far " << Describe(farC) << ", near " << Describe(nearC) << ", fog " << Describe(fog);

  renderer->settings.fog = false;
  const RgbaImage clear = Shoot("no-fog.png");
  // Same colour and same light on both faces: with fog off, distance alone must not change what is
  // seen.
  EXPECT_LT(Distance(Seen(clear, farFace), Seen(clear, nearFace)), 0.06f) << "alike without fog";
}

TEST_F(WorldLook, PaintedGroundShowsEachLayersTextureWhereItIsPainted) {
  camera->GetNode().SetPosition({0, 8, -14});
  camera->GetNode().SetEulerAngles({40, 0, 0});
  sun->SetEulerAngles({50, 20, 0});
  Node& ground = world->ActiveScene().CreateNode("Ground");
  // The terrain extends from its node's corner, so moving a 40 by 40 ground by -20 centres it on
  // the origin and puts the border between the layers at x = 0.
  ground.SetPosition({-20, 0, -20});
  // West half grass, east half sand.
  Terrain& t = ground.AddComponent<Terrain>([](Terrain& t) {
    t.size = {40, 1, 40};
    t.heightmapResolution = 17;
    t.alphamapWidth = t.alphamapHeight = 8;
    t.layerCount = 2;
  });
  for (int z = 0; z < 8; ++z)
    for (int x = 0; x < 8; ++x) {
      // Weights are stored by row, then column, then layer. For z = 1, x = 3 the grass weight is
      // at (8 + 3) * 2 = 22 and the sand weight at 23. The two weights of a cell add up to 1.
      t.alphamaps[size_t(z * 8 + x) * 2 + 0] = x < 4 ? 1.0f : 0.0f;
      t.alphamaps[size_t(z * 8 + x) * 2 + 1] = x < 4 ? 0.0f : 1.0f;
    }
  auto mesh = std::make_shared<Mesh>(MeshBuilder::FromTerrain(t));
  ground.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = mesh;
    // The order must match the layer index in the alphamap: layer 0 is grass and layer 1 is sand.
    m.layerSurfaces = {SurfaceTexture::Grass, SurfaceTexture::Sand};
  });

  const RgbaImage image = Shoot("ground.png");
  // A patch of ground well inside each half.
  for (const auto& [name, x, grassy] : {std::tuple{"west", -8.0f, true}, std::tuple{"east", 8.0f, false}}) {
    std::set<uint32_t> shades;
    Color sum{0, 0, 0};
    int n = 0;
    // Steps of 0.25 are exact in binary, so each loop makes 17 passes and the patch has 289
    // samples. The patch around x = -8 spans -10 to -6, clear of the blend at the border.
    for (float dz = -2; dz <= 2; dz += 0.25f)
      for (float dx = -2; dx <= 2; dx += 0.25f) {
        const Color c = Seen(image, {x + dx, 0, dz});
        // Packs 8 bits per channel into one number, so the set counts distinct colours as they
        // would be stored.
        shades.insert(uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255));
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        ++n;
      }
    EXPECT_GT(shades.size(), 40u) << name << ": textured, not one flat colour";
    // Comparing sums gives the same answer as comparing averages, since `n` would cancel; the
    // division is only for the message.
    if (grassy)
      EXPECT_GT(sum.g, sum.r * 1.15f) << name << " is grass: " << Describe({sum.r / n, sum.g / n, sum.b / n});
    else
      EXPECT_GT(sum.r, sum.g * 1.05f) << name << " is sand: " << Describe({sum.r / n, sum.g / n, sum.b / n});
  }
}

TEST_F(WorldLook, AFlashGlowsAndLightsTheWallBesideItForAMoment) {
  camera->GetNode().SetPosition({0, 1, -6});
  sun->GetComponent<DirectionalLight>()->intensity = 0;  // night: only the ambient light
  Box("Wall", {0, 1, 1}, {8, 4, 0.2f}, {0.6f, 0.6f, 0.6f});
  Node& muzzle = world->ActiveScene().CreateNode("Muzzle");
  muzzle.SetPosition({-0.5f, 1, -0.5f});
  LightFlash& flash = muzzle.AddComponent<LightFlash>();
  // The wall's front face is at z = 1 - 0.1 = 0.9, and this point sits just before it. It is to
  // the side of the muzzle as the camera sees it, so the wall is measured and not the glow.
  const Vector3 wallBeside{0.6f, 1, 0.89f};

  // Taken before the trigger, this is the baseline for both later checks: the flash must rise
  // above it, and the wall must return to it.
  const Color dark = Seen(Shoot("dark.png"), wallBeside);
  flash.Trigger();
  // Shoot() steps the world before drawing, so the flash has to last longer than 1/60 s to show
  // here.
  const RgbaImage lit = Shoot("flash.png");
  EXPECT_GT(Luma(Seen(lit, wallBeside)), Luma(dark) + 0.1f)
      << Describe(Seen(lit, wallBeside)) << " vs " << Describe(dark);
  const Color glow = Seen(lit, muzzle.Position());
  EXPECT_GT(glow.r, 0.9f) << "the glow itself: " << Describe(glow);

  world->Step(flash.duration * 2);  // past its end: dark again
  EXPECT_EQ(flash.Brightness(), 0);
  EXPECT_NEAR(Luma(Seen(Shoot("after.png"), wallBeside)), Luma(dark), 0.01f);
}

// FNV-1a over the bytes: a change of one texel changes it.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  // The multiplication overflows as a matter of course; unsigned arithmetic wraps modulo 2^64, so
  // the result is well defined. Each byte is mixed in before the multiply, which makes the order
  // of bytes count as well as their values.
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace

TEST(SurfaceTextures, AreTheSameBytesEveryTimeDifferFromEachOtherAndTileWithoutASeam) {
  std::set<uint64_t> prints;
  // Counting from 1 makes kSurfaceTextureCount - 1 textures, the number of distinct fingerprints
  // wanted after the loop.
  for (int k = 1; k < kSurfaceTextureCount; ++k) {
    const SurfaceTexture kind = SurfaceTexture(k);
    SCOPED_TRACE(SurfaceTextureName(kind));
    const std::vector<uint8_t> a = GenerateSurfaceTexture(kind), b = GenerateSurfaceTexture(kind);
    // An ASSERT, because `texel` below indexes the bytes unchecked, at four per texel.
    ASSERT_EQ(a.size(), size_t(kSurfaceTextureSize) * kSurfaceTextureSize * 4);
    EXPECT_EQ(a, b);
    prints.insert(Fingerprint(a));
    // Across the wrap (last column to first, last row to first) the texels change
    // no more than between neighbours inside the tile: no visible seam.
    const int s = kSurfaceTextureSize;
    auto texel = [&](int x, int y, int c) { return int(a[(size_t(y) * s + size_t(x)) * 4 + size_t(c)]); };
    double inside = 0, wrap = 0;
    for (int i = 0; i < s; ++i)
      for (int c = 0; c < 3; ++c) {
        // Measures one step between the two middle columns and one between the two middle rows,
        // over their whole length. The fourth channel is left out.
        inside += std::abs(texel(s / 2, i, c) - texel(s / 2 - 1, i, c)) +
                  std::abs(texel(i, s / 2, c) - texel(i, s / 2 - 1, c));
        wrap += std::abs(texel(0, i, c) - texel(s - 1, i, c)) + std::abs(texel(i, 0, c) - texel(i, s - 1, c));
      }
    // Both sums hold 6 * s differences: s positions, three channels, two directions. The extra 2 *
    // s therefore allows a third of a level per difference, so that a smooth texture with a small
    // `inside` isn't failed over rounding.
    EXPECT_LT(wrap, inside * 1.6 + 2 * s) << "seam at the tile's edge";
    EXPECT_GT(inside, 2.0 * s) << "a pattern, not one flat colour";
  }
  EXPECT_EQ(prints.size(), size_t(kSurfaceTextureCount - 1)) << "each surface its own picture";
  EXPECT_TRUE(GenerateSurfaceTexture(SurfaceTexture::None).empty());
  // 64 is the largest power of two not above 100.
  EXPECT_EQ(GenerateSurfaceTexture(SurfaceTexture::Brick, 100).size(), size_t(64 * 64 * 4)) << "rounded down";
}

// The bytes of every run and build (these were taken from an optimised build; the
// suite runs unoptimised). A deliberate change of a texture's look changes its
// line here.
TEST(SurfaceTextures, KeepTheirBytesFromRunToRun) {
  // The test above compares textures made within one process; these stored values also catch a
  // change between builds. A kind not listed here is not checked by this test.
  const std::pair<SurfaceTexture, uint64_t> expected[] = {
      {SurfaceTexture::Grass, 0xc8936e73494cbe7bull},    {SurfaceTexture::Dirt, 0x3727d83c1ab7de21ull},
      {SurfaceTexture::Rock, 0x82d4569ab53b1154ull},     {SurfaceTexture::Sand, 0x78f95b6155b12f29ull},
      {SurfaceTexture::Concrete, 0x59c54b4453469bd8ull}, {SurfaceTexture::Brick, 0xba8990d5f5ba8dcfull},
      {SurfaceTexture::Wood, 0x665ed3c197b9addeull},     {SurfaceTexture::Metal, 0x297437f8e1f4995dull},
  };
  for (const auto& [kind, print] : expected)
    EXPECT_EQ(Fingerprint(GenerateSurfaceTexture(kind)), print) << SurfaceTextureName(kind);
}
