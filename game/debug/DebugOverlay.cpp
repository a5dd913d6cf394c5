/*
 * Draws a live debugging view over the running match: enemy sight, paths and states, the player's
 * noise, zones, nearby colliders and a text panel. Show, Hide and Toggle manage one overlay node
 * in the persistent scene, found by name. Each frame OnAfterFrame first handles a picking click,
 * then draws the world lines and labels if there is a main camera, and the panel last. The picked
 * node is the state shared between the click and the panel's text.
 */
#include "game/debug/DebugOverlay.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/WireShapes.h"
#include "engine/render/WorldDrawList.h"
#include "game/debug/DebugText.h"
#include "game/enemies/EnemyCore.h"
#include "game/match/ZoneManager.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka::Debug {

namespace {

constexpr float kLine = 0.03f;  // metres
constexpr Engine::Color kCone{1, 0.85f, 0.2f, 0.7f};
constexpr Engine::Color kSeen{0.2f, 1, 0.3f, 0.9f};
constexpr Engine::Color kBlocked{1, 0.25f, 0.2f, 0.9f};
constexpr Engine::Color kPath{0.3f, 0.7f, 1, 0.9f};
constexpr Engine::Color kNoise{1, 1, 1, 0.6f};
constexpr Engine::Color kZone{0.2f, 0.6f, 1, 0.8f};
constexpr Engine::Color kSolid{0.4f, 1, 0.9f, 0.5f};
constexpr Engine::Color kTrigger{1, 0.4f, 1, 0.5f};

}  // namespace

// Hashes the name's characters to choose a palette entry, so a state keeps its colour from frame
// to frame without a table of states. With six colours, two names can share one.
Engine::Color DebugOverlay::StateColor(const char* name) {
  static constexpr Engine::Color palette[] = {
      {1, 0.9f, 0.3f, 1}, {1, 0.4f, 0.3f, 1}, {0.4f, 0.9f, 1, 1},
      {0.6f, 1, 0.4f, 1}, {1, 0.5f, 1, 1},    {1, 0.7f, 0.4f, 1},
  };
  uint32_t h = 2166136261u;
  for (const char* c = name; *c; ++c) h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
  return palette[h % std::size(palette)];
}

Engine::TextStyle DebugOverlay::LabelStyle() {
  Engine::TextStyle style;
  style.size = 15;
  style.bold = true;
  style.anchor = Engine::TextAnchor::LowerCenter;
  return style;
}

Engine::Vector3 DebugOverlay::LabelPoint(const EnemyCore& enemy) {
  return enemy.GetNode().Position() + Engine::Vector3{0, 2.3f, 0};
}

// Looks at inactive nodes as well, so that Show does not create a second overlay beside a
// deactivated one.
DebugOverlay* DebugOverlay::Find(Engine::World& world) {
  Engine::Node* node = world.PersistentScene().FindIncludingInactive(NodeName);
  return node ? node->GetComponent<DebugOverlay>() : nullptr;
}

DebugOverlay& DebugOverlay::Show(Engine::World& world) {
  if (DebugOverlay* overlay = Find(world)) {
    overlay->SetEnabled(true);
    return *overlay;
  }
  return world.PersistentScene().CreateNode(NodeName).AddComponent<DebugOverlay>();
}

void DebugOverlay::Hide(Engine::World& world) {
  // Gone rather than disabled: a disabled behaviour would still be walked past every frame.
  if (DebugOverlay* overlay = Find(world)) overlay->GetNode().RemoveNow();
}

bool DebugOverlay::IsShown(Engine::World& world) {
  // An overlay that exists but is disabled counts as not shown, so Toggle enables it again through
  // Show instead of removing it.
  const DebugOverlay* overlay = Find(world);
  return overlay && overlay->IsEnabled();
}

bool DebugOverlay::Toggle(Engine::World& world) {
  if (IsShown(world)) {
    Hide(world);
    return false;
  }
  Show(world);
  return true;
}

void DebugOverlay::VisitFields(Engine::FieldVisitor& v) {
  v("colliderRange", colliderRange);
  v("coneLength", coneLength);
  v("picked", picked);
}

// Profiling is tied to the overlay being enabled, so it is switched on and off with it.
void DebugOverlay::OnEnable() { GetWorld().SetProfiling(true); }
void DebugOverlay::OnDisable() { GetWorld().SetProfiling(false); }

std::string DebugOverlay::Text() { return Describe(GetWorld(), picked.Get()); }

Engine::Node* DebugOverlay::PickAt(Engine::Vector2 screenPoint) {
  // Cleared before the ray is cast, so a click that hits nothing drops the earlier pick.
  picked = {};
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return nullptr;
  Engine::RayHit hit;
  if (!Engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, 1000, Engine::LayerMask::All()) ||
      !hit.node)
    return nullptr;
  picked = hit.node;
  return hit.node;
}

void DebugOverlay::OnAfterFrame() {
  Engine::World& world = GetWorld();
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  // A click picks only while the cursor is free: with it locked the click is the game's shot.
  if (input.MouseButtonPressed(Engine::MouseButton::Left) && !input.IsCursorLocked()) PickAt(input.MousePosition());

  // Picking above works without a renderer; drawing does not. The draw methods fetch the renderer
  // without a check of their own and rely on this one.
  Engine::Renderer* renderer = world.FindModule<Engine::Renderer>();
  if (!renderer || !renderer->IsDrawing()) return;
  if (const Engine::Camera* camera = Engine::Camera::Main()) {
    DrawWorld(*camera);
    DrawLabels(*camera);
  }
  DrawPanel();
}

void DebugOverlay::DrawWorld(const Engine::Camera& camera) {
  Engine::World& world = GetWorld();
  Engine::WorldDrawList& lines = world.GetModule<Engine::Renderer>().WorldLines();
  Engine::Scene& scene = world.ActiveScene();
  // Signed, so that `frame - 1` below is -1 on frame 0 and does not wrap to a huge number.
  const int64_t frame = static_cast<int64_t>(world.Time().frameCount);

  for (EnemyCore* enemy : scene.FindComponents<EnemyCore>()) {
    const Engine::Node& node = enemy->GetNode();
    const Engine::Node* eye = enemy->Eye();
    // An enemy without an eye node is drawn as looking from 1.6 m above its root, along the root's
    // facing.
    const Engine::Vector3 from = eye ? eye->Position() : node.Position() + Engine::Vector3{0, 1.6f, 0};
    const Engine::Vector3 forward = eye ? eye->Forward() : node.Forward();
    // Dead enemies get no cone. Its length is the smaller of the two limits: a coneLength of 10
    // with a detection radius of 25 draws 10.
    if (enemy->IsAlive())
      Engine::Wire::Cone(lines, from, forward, enemy->ViewAngle(), std::min(coneLength, enemy->DetectionRadius()),
                         kLine, kCone);
    // The sight line of this frame or the one before (enemies cast it only when they need it).
    if (enemy->cachedRaycastFrame >= frame - 1)
      lines.Line(enemy->visionPos, enemy->playerPos, kLine, enemy->cachedIsPlayerRaycasted ? kSeen : kBlocked);
    // Shows three points only: the enemy, the corner it is steering for and the destination.
    // Corners beyond the next one are skipped, so the second stretch can run straight through a
    // wall that the real path goes around.
    if (const Engine::NavAgent* agent = enemy->navmeshAgent.Get(); agent && agent->HasPath()) {
      const Engine::Vector3 path[] = {node.Position(), agent->SteeringTarget(), agent->Destination()};
      lines.Polyline(path, kLine * 2, kPath);
    }
  }

  // Noise is computed on each read, so it is read once and kept for both the test and the radius.
  // A silent player gets no circle.
  if (const PlayerBehaviour* player = PlayerBehaviour::instance)
    if (const float noise = player->Noise(); noise > 0)
      Engine::Wire::Circle(lines, player->GetNode().Position(), Engine::Vector3::Up(), noise, kLine, kNoise);

  // The node's x scale is taken as the zone's diameter: a scale of 200 draws a radius of 100. The
  // circle is lifted half a metre above the node's position.
  for (ZoneManager* zone : scene.FindComponents<ZoneManager>()) {
    const Engine::Node& node = zone->GetNode();
    Engine::Wire::Circle(lines, node.Position() + Engine::Vector3{0, 0.5f, 0}, Engine::Vector3::Up(),
                         node.LossyScale().x * 0.5f, 0.3f, kZone);
  }

  const Engine::Vector3 eye = camera.GetNode().Position();
  const float range2 = colliderRange * colliderRange;
  // Compares squared lengths to spare a square root: a range of 20 tests against 400. The distance
  // is to the node's position, not to the collider's surface, so a wide box can be left out
  // although its edge is near.
  const auto near = [&](const Engine::Collider& c) { return (c.GetNode().Position() - eye).SqrMagnitude() <= range2; };
  for (Engine::BoxCollider* c : scene.FindComponents<Engine::BoxCollider>()) {
    if (!near(*c)) continue;
    const Engine::Node& n = c->GetNode();
    // Box takes half extents: size (2, 4, 2) at scale (1, 0.5, 1) gives (1, 1, 1).
    const Engine::Vector3 half = Engine::Vector3::Scale(c->size, n.LossyScale()) * 0.5f;
    Engine::Wire::Box(lines, n.TransformPoint(c->center), n.Rotation(), half, kLine, c->isTrigger ? kTrigger : kSolid);
  }
  for (Engine::SphereCollider* c : scene.FindComponents<Engine::SphereCollider>()) {
    if (!near(*c)) continue;
    const Engine::Node& n = c->GetNode();
    const Engine::Vector3 s = n.LossyScale();
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 3, 2) is drawn as 1.5. The absolute values keep a mirrored node from giving a negative
    // radius.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Engine::Wire::Sphere(lines, n.TransformPoint(c->center), c->radius * scale, kLine,
                         c->isTrigger ? kTrigger : kSolid);
  }
  for (Engine::CapsuleCollider* c : scene.FindComponents<Engine::CapsuleCollider>()) {
    if (!near(*c)) continue;
    const Engine::Node& n = c->GetNode();
    const Engine::Vector3 s = n.LossyScale();
    // The radius follows the wider of x and z, and the height follows y alone: radius 0.5 and
    // height 2 at scale (1, 1.5, 2) become 1 and 3.
    const float across = std::max(std::fabs(s.x), std::fabs(s.z));
    Engine::Wire::Capsule(lines, n.TransformPoint(c->center), n.Rotation(), c->radius * across,
                          c->height * std::fabs(s.y), kLine, c->isTrigger ? kTrigger : kSolid);
  }
}

void DebugOverlay::DrawLabels(const Engine::Camera& camera) {
  Engine::World& world = GetWorld();
  Engine::Overlay2D& overlay = world.GetModule<Engine::Renderer>().Overlay();
  // One style serves all labels; only its colour changes from enemy to enemy.
  Engine::TextStyle style = LabelStyle();
  for (EnemyCore* enemy : world.ActiveScene().FindComponents<EnemyCore>()) {
    const Engine::Vector3 at = camera.WorldToScreenPoint(LabelPoint(*enemy));
    if (at.z <= 0) continue;  // behind the camera
    const char* state = enemy->CurrentStateName();
    style.color = StateColor(state);
    overlay.Text(state, Engine::Vector2{at.x, at.y}, style);
  }
}

void DebugOverlay::DrawPanel() {
  Engine::Renderer& renderer = GetWorld().GetModule<Engine::Renderer>();
  Engine::Overlay2D& overlay = renderer.Overlay();
  const Engine::Vector2 screen = renderer.ScreenSize();
  Engine::TextStyle style;
  style.size = 13;
  style.anchor = Engine::TextAnchor::UpperLeft;
  const std::string text = Text();
  // The text may take up to 60% of the screen's width, 1152 pixels on a 1920 pixel screen; the box
  // is then sized from the measured result.
  const Engine::Vector2 size = overlay.MeasureText(text, style, screen.x * 0.6f);
  style.wrap = true;
  // Top right: the radar has the top left, the weapon slots and counters the bottom.
  const Engine::ScreenRect box{screen.x - 8 - size.x - 16, screen.y - 8 - size.y - 8, size.x + 16, size.y + 8};
  // Filled before the text so that the text lies on top. On a 1920 by 1080 screen, text of 400 by
  // 200 gives a box at (1496, 864) of 416 by 208, which ends 8 pixels short of the right and top
  // edges.
  overlay.FillRect(box, Engine::Color{0, 0, 0, 0.55f});
  overlay.Text(text, Engine::ScreenRect{box.x + 8, box.y + 4, size.x, size.y}, style);
}

}  // namespace Brakka::Debug
