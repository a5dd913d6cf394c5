// Camera maths, headless: rays, projections and the matrices the GPU gets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

// Checks a camera against itself and its node: rays against projections, matrices against viewport
// points, and both against the node's own Forward, Right and Up, so few expected values are typed
// in by hand. The fixture gives each test a fresh World holding one camera, and Place poses its
// node before anything is computed. Later tests leave projection behind and check how the screen
// size is found, which camera counts as the main one, and how impossible lens values are
// corrected.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Members initialise in declaration order: world must stay first, since renderer and node are
// references into it, and node must come before camera, which is added to it.
struct RenderCameraMath : testing::Test {
  World world;
  Renderer& renderer = world.GetModule<Renderer>();
  Node& node = world.ActiveScene().CreateNode("camera");
  Camera& camera = node.AddComponent<Camera>([](Camera& c) { c.fieldOfView = 60; });
  const Vector2 screen{800, 600};

  void Place(Vector3 position, Vector3 euler) {
    node.SetPosition(position);
    node.SetEulerAngles(euler);
  }
};

struct Pose {
  Vector3 position, euler;
};
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 2, -6}, {12, 0, 0}},     // the third-person view: slightly down
    {{5, 1, 3}, {0, 90, 0}},      // facing +X
    {{-3, 7, 2}, {35, 200, 10}},  // rolled too
};

TEST_F(RenderCameraMath, ScreenCentreRayIsTheForwardFromTheNearPlane) {
  for (const Pose& p : kPoses) {
    Place(p.position, p.euler);
    const Ray ray = camera.ScreenPointToRay(screen * 0.5f, screen);
    ExpectNear(ray.direction, node.Forward());
    ExpectNear(ray.origin, p.position + node.Forward() * camera.nearClipPlane);
    // 800 / 600 is 4 / 3, so this viewport call describes the same ray as the pixel call at (400,
    // 300).
    ExpectNear(camera.ViewportPointToRay({0.5f, 0.5f}, 4.0f / 3.0f).direction, node.Forward());
  }
}

TEST_F(RenderCameraMath, WorldPointsLandWhereTheyAreSeen) {
  Place({0, 2, -6}, {10, 30, 0});
  const Vector3 eye = node.Position(), f = node.Forward(), r = node.Right(), u = node.Up();
  struct Case {
    const char* what;
    Vector3 point;
    int side;      // -1 left of centre, 0 at it, 1 right
    int vertical;  // -1 below, 0 level, 1 above
  } cases[] = {
      {"ahead", eye + f * 10, 0, 0},
      {"right", eye + f * 10 + r * 2, 1, 0},
      {"left", eye + f * 10 - r * 2, -1, 0},
      {"above", eye + f * 10 + u * 2, 0, 1},
      {"below and right", eye + f * 10 - u * 2 + r, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 s = camera.WorldToScreenPoint(c.point, screen);
    // Screen z is the distance along the forward axis, not the straight line to the point: "right"
    // lies about 10.2 units from the eye but must read 10.
    EXPECT_NEAR(s.z, Vector3::Dot(c.point - eye, f), 1e-3f);
    // Half a pixel either way counts as centred, which absorbs rounding from the rotated pose.
    // Real offsets are far larger: 2 units across at 10 ahead is 2 / 5.77 * 300, about 104 pixels.
    auto sign = [](float v) { return std::fabs(v) < 0.5f ? 0 : (v > 0 ? 1 : -1); };
    EXPECT_EQ(sign(s.x - screen.x / 2), c.side);
    // Screen y grows upward, so a point above the centre gives a positive difference.
    EXPECT_EQ(sign(s.y - screen.y / 2), c.vertical);
  }
  EXPECT_LT(camera.WorldToScreenPoint(eye - f * 3, screen).z, 0) << "a point behind reads negative";
}

TEST_F(RenderCameraMath, RayThroughAProjectedPointPassesThroughIt) {
  Place({1, 3, -4}, {20, -40, 5});
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-6, 1, 9}, Vector3{3, -2, 20}}) {
    const Vector3 s = camera.WorldToScreenPoint(p, screen);
    const Ray ray = camera.ScreenPointToRay({s.x, s.y}, screen);
    // The dot product is p's distance along the ray, which needs a direction of unit length.
    // GetPoint then gives the ray's closest point to p, and that equals p only if the ray really
    // passes through it.
    const Vector3 onRay = ray.GetPoint(Vector3::Dot(p - ray.origin, ray.direction));
    ExpectNear(onRay, p, 1e-3f);
  }
  // The screen's corners are the edges of the field of view.
  const Ray top = camera.ScreenPointToRay({screen.x / 2, screen.y}, screen);
  // The field of view is measured vertically: at 60 degrees the ray through the top middle pixel
  // (400, 600) leans 30 degrees from forward.
  EXPECT_NEAR(Vector3::Angle(top.direction, node.Forward()), camera.fieldOfView / 2, 1e-2f);
}

// The matrices sent to OpenGL must agree with the CPU maths, and depth must run
// -1 at the near plane to 1 at the far one (a wrong Z flip shows up here).
TEST_F(RenderCameraMath, ViewProjectionAgreesWithTheCameraMaths) {
  Place({2, 1.5f, -3}, {15, 25, 0});
  const float aspect = screen.x / screen.y;
  // The order matters: the view matrix acts first and takes the point into camera space, then the
  // projection is applied.
  const Matrix4x4 vp = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  const Vector3 eye = node.Position(), f = node.Forward();
  for (Vector3 p : {eye + f * 5 + node.Right() * 1.5f, eye + f * 40 - node.Up() * 7, Vector3{0, 0, 0}}) {
    const Vector3 ndc = vp.MultiplyPoint(p);
    const Vector3 viewport = camera.WorldToViewportPoint(p, aspect);
    // Normalised coordinates run from -1 to 1 and viewport ones from 0 to 1, so -1 becomes 0, 0
    // becomes 0.5 and 1 becomes 1.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f);
    EXPECT_NEAR(vp.ClipW(p), viewport.z, 1e-3f) << "clip w is the distance ahead";
  }
  EXPECT_NEAR(vp.MultiplyPoint(eye + f * camera.nearClipPlane).z, -1.0f, 1e-3f);
  EXPECT_NEAR(vp.MultiplyPoint(eye + f * camera.farClipPlane).z, 1.0f, 1e-3f);
  EXPECT_LT(vp.ClipW(eye - f), 0) << "behind the camera is clipped";
}

TEST_F(RenderCameraMath, HeadlessScreenSizeDrivesTheShortHands) {
  renderer.settings.headlessWidth = 640;
  renderer.settings.headlessHeight = 320;
  EXPECT_EQ(camera.ScreenSize(), (Vector2{640, 320}));
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // With no size passed, the point is projected onto the headless 640 x 320 screen, so a point
  // straight ahead lands at (320, 160).
  const Vector3 s = camera.WorldToScreenPoint(node.Position() + node.Forward() * 3);
  EXPECT_NEAR(s.x, 320, 1e-3f);
  EXPECT_NEAR(s.y, 160, 1e-3f);
}

TEST_F(RenderCameraMath, MainPrefersTheTaggedCameraThenTheFirstLive) {
  Node& other = world.ActiveScene().CreateNode("other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &camera) << "untagged: the first that became live";
  other.tag = "MainCamera";
  EXPECT_EQ(Camera::Main(), &second);
  other.SetActive(false);
  // The tag alone is not enough: once its node is inactive the tagged camera is passed over, and
  // the untagged live one is chosen.
  EXPECT_EQ(Camera::Main(), &camera);
  camera.SetEnabled(false);
  // Neither camera is live now, one through its node and the other through its own switch, so
  // callers of Main must be ready for null.
  EXPECT_EQ(Camera::Main(), nullptr);
  other.SetActive(true);
  EXPECT_EQ(Camera::Main(), &second);
}

TEST_F(RenderCameraMath, ValidateMendsImpossibleValues) {
  struct Case {
    float fov, nearClip, farClip;
    // The field of view is held within 1 to 179 degrees, and NaN becomes 60. A near plane of 0
    // becomes 0.01, and a far plane of 1 in front of a near plane of 2 becomes 2000.
    float wantFov, wantNear, wantFar;
  } cases[] = {
      {60, 0.3f, 1000, 60, 0.3f, 1000},
      {0, 0.3f, 1000, 1, 0.3f, 1000},
      {400, 0.3f, 1000, 179, 0.3f, 1000},
      {NAN, 0.3f, 1000, 60, 0.3f, 1000},
      {60, 0, 1000, 60, 0.01f, 1000},
      {60, 2, 1, 60, 2, 2000},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Node& n = world.ActiveScene().CreateNode("cam");
    Camera& cam = n.AddComponent<Camera>([&](Camera& k) {
      k.fieldOfView = c.fov;
      k.nearClipPlane = c.nearClip;
      k.farClipPlane = c.farClip;
    });
    EXPECT_FLOAT_EQ(cam.fieldOfView, c.wantFov);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, c.wantNear);
    EXPECT_FLOAT_EQ(cam.farClipPlane, c.wantFar);
    // NaN compares unequal to everything, so the NaN row counts as mended without a special case.
    const bool mended = c.fov != c.wantFov || c.nearClip != c.wantNear || c.farClip != c.wantFar;
    // The closing quote in the searched text keeps the fixture's node, named 'camera', from
    // matching. A sound camera must log nothing, and a mended one just one warning.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Camera: 'cam'"), mended ? 1 : 0);
  }
}

}  // namespace
