/*
 * Assembles the node trees of a match that starts in the air: the transport plane with its drop
 * controller, the soldier and parachutist templates, and the helicopter with its check points. The
 * builders share small helpers that hang coloured primitives, a canopy or a standing figure under
 * a parent; the detailed meshes from Props then go onto the same renderers. Nothing here runs per
 * frame: each builder creates nodes, fills in component fields and hands back references into the
 * scene. Creation order matters, because later components receive nodes and components made
 * earlier, and the parachute relies on the order of its children.
 */
#include "game/scenes/SkyDropRigs.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/TPSCamera.h"
#include "game/enemies/Helicopter.h"
#include "game/gamestate/Layers.h"
#include "game/match/DescentJoystick.h"
#include "game/match/EnemyParachute.h"
#include "game/match/PlaneFlight.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/HumanoidFigure.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/Props.h"

namespace Brakka {

using Engine::Color;
using Engine::MeshRenderer;
using Engine::Node;
using Engine::PrimitiveMesh;
using Engine::Vector3;

namespace {

// Adds a drawn child without a collider. `local` and `scale` are relative to `parent`, so the part
// moves with it. The returned node already has a MeshRenderer, which Scenes::Draw then reuses when
// a built mesh takes the place of the primitive.
Node& Mesh(Node& parent, const char* name, PrimitiveMesh shape, Vector3 local, Vector3 scale, Color color) {
  Node& n = parent.GetScene().CreateNode(name, &parent);
  n.SetLocalPosition(local);
  n.SetLocalScale(scale);
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = shape;
    m.color = color;
  });
  return n;
}

Node& Empty(Engine::Scene& scene, const char* name, bool active = true) {
  Node& n = scene.CreateNode(name);
  n.SetActive(active);
  return n;
}

// The canopy hangs over a figure's head; drawn as a flattened dome with lines.
Node& Canopy(Node& parent, Color color) {
  // The origin sits 4.5 m above the parent's own, which is taken to be at the feet.
  Node& canopy = parent.GetScene().CreateNode("Canopy", &parent);
  canopy.SetLocalPosition({0, 4.5f, 0});
  // Striped cloth, a little longer than wide; `color` tints its dyed panels.
  Node& dome = Mesh(canopy, "Dome", PrimitiveMesh::Sphere, {}, {1, 1, 3.5f / 4.5f}, color);
  // The tint is only 35% of the way from white to `color`, so the stripes stay visible: the
  // player's red of 0.85 becomes 1 - 0.15 * 0.35 = 0.9475.
  Scenes::Draw(dome, Scenes::CanopyMesh(), Color::Lerp(Color::White(), color, 0.35f));
  // The two lines hang at x = -0.96 and 0.96. Each is 3 m long and centred 1.5 m below the canopy,
  // so it runs from 4.5 m down to 1.5 m above the parent's origin, about shoulder height.
  for (float x : {-1.6f, 1.6f})
    Mesh(canopy, "Line", PrimitiveMesh::Box, {x * 0.6f, -1.5f, 0}, {0.04f, 3.0f, 0.04f}, {0.9f, 0.9f, 0.9f});
  return canopy;
}

}  // namespace

// Starts from soldier look 0 and replaces only the shirt colour. Call it before adding a canopy to
// the same node, so that the figure is the first child and the canopy the second.
void DrawFigure(Node& character, float height, Color color) {
  HumanoidOptions o;
  o.height = height;
  o.look = SoldierLook(0);
  o.look.shirt = color;
  // One child holds the whole person: the parachute lets go of its first two
  // children (body and canopy) on landing.
  BuildHumanoid(character.GetScene().CreateNode("Figure", &character), o);
}

// Makes a new controller on each call, so the player's canopy and the parachutist template do not
// share one.
std::shared_ptr<const Engine::AnimatorController> BuildCanopyAnimatorController() {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Canopy";
  c->AddBool("open");
  c->AddState("Closed", 1, true);
  return c;
}

// Needs `player.node` to be set, as it is dereferenced unchecked; `player.camera` may be null. The
// plane comes first, then the additions to the player, then the switched objects, and last the
// controller that is given them all.
PlaneDrop BuildPlaneDrop(Engine::Scene& scene, const PlayerRig& player, const PlaneDropOptions& o) {
  PlaneDrop d;
  Node& plane = scene.CreateNode("Plane");
  plane.SetPosition(o.planeStart);
  plane.AddComponent<PlaneFlight>([&](PlaneFlight& f) { f.speed = o.planeSpeed; });
  const Color hull{0.55f, 0.58f, 0.6f};
  // The plane meshes are already in metres, so their nodes keep a scale of one.
  const Vector3 one{1, 1, 1};
  Scenes::Draw(Mesh(plane, "Fuselage", PrimitiveMesh::Capsule, {0, 1.5f, 0}, one, hull), Scenes::PlaneFuselageMesh(),
               hull);
  Scenes::Draw(Mesh(plane, "Wings", PrimitiveMesh::Box, {0, 1.8f, 1}, one, hull), Scenes::PlaneWingsMesh(), hull);
  Scenes::Draw(Mesh(plane, "Tail", PrimitiveMesh::Box, {0, 4, -10}, one, hull), Scenes::PlaneFinMesh(), hull);
  Scenes::Draw(Mesh(plane, "Stabiliser", PrimitiveMesh::Box, {0, 2.2f, -10}, one, hull),
               Scenes::PlaneStabiliserMesh(), hull);
  // Runs before the seat and the camera are added, so the children are just the four hull parts.
  for (Node* part : plane.Children())
    if (auto* m = part->GetComponent<MeshRenderer>()) {
      m->surface = Engine::SurfaceTexture::Metal;
      m->textureScale = 3;
    }
  d.plane = &plane;
  d.seat = &scene.CreateNode("Seat", &plane);
  d.seat->SetLocalPosition({0, 0.2f, -2});
  d.planeCamera = &scene.CreateNode("PlaneCam", &plane);
  d.planeCamera->SetLocalPosition({14, 9, -30});
  // LookAt takes a world point, hence the transform: with the plane starting at (0, 80, 130) the
  // target is (0, 81, 134). The camera's position has to be set first, since the direction depends
  // on it.
  d.planeCamera->LookAt(plane.TransformPoint({0, 1, 4}));
  d.planeCamera->AddComponent<Engine::Camera>([](Engine::Camera& c) {
    c.background = Engine::CameraBackground::SkyGradient;
  });

  // The player falls on a body of its own; in the plane it is kinematic and shapeless.
  Node& pn = *player.node;
  pn.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& b) {
    b.mass = 80;
    b.isKinematic = true;
    b.constraints = Engine::RigidbodyConstraints::FreezeRotation;
  });
  d.fallCollider = &scene.CreateNode("FallBody", &pn);
  // The layer is copied by hand so that the fall shape counts as the player in layer tests.
  d.fallCollider->layer = pn.layer;
  // The same capsule as the controller, so the player's ground probe starts inside it.
  d.fallCollider->AddComponent<Engine::CapsuleCollider>([](Engine::CapsuleCollider& c) {
    c.center = {0, 1, 0};
    c.height = 2;
    c.radius = 0.4f;
  });
  // Stays off while the player is seated, which keeps the kinematic body without a shape in the
  // plane.
  d.fallCollider->SetActive(false);
  d.canopy = &Canopy(pn, {0.85f, 0.35f, 0.15f});
  d.canopyAnimator = &d.canopy->AddComponent<Engine::Animator>(
      [](Engine::Animator& a) { a.controller = BuildCanopyAnimatorController(); });

  Node& stick = Empty(scene, "DescentStick", false);
  d.stick = &stick.AddComponent<DescentJoystick>();
  d.inputUI = &Empty(scene, "InputUI");
  d.joyStickMain = &Empty(scene, "MoveStick");
  d.airUI = &Empty(scene, "AirUI");
  d.ect = &Empty(scene, "ECT", false);
  d.zone = o.zone ? o.zone : &Empty(scene, "Zone", false);
  Node& runKit = Empty(scene, "RunKit");

  Node& controller = scene.CreateNode("airManager");
  d.manager = &controller.AddComponent<airManager>([&](airManager& m) {
    m.runKit = runKit;
    m.ECT = *d.ect;
    m.joyStick = d.stick;
    m.joyStickMain = *d.joyStickMain;
    m.airManagerObj = plane;
    m.aPlane = plane;
    m.Zone = *d.zone;
    m.InputUI = *d.inputUI;
    m.Parachute01 = *d.canopy;
    m.AirUI = *d.airUI;
    // Without a player camera the field keeps its default.
    if (player.camera) m.PlayerCameraRig = &player.camera->GetNode();
    m.Cam = *d.planeCamera;
    m.Player = pn;
    m.target = *d.seat;
    m.jumpZ = o.jumpZ;
    m.fallCollider = *d.fallCollider;
  });
  return d;
}

// Returns `count` inactive rigs, or an empty list when `count` is zero or less. All start at the
// centre of the route, not on the circle.
std::vector<SoldierRig> BuildSoldierTemplates(Engine::Scene& scene, Node& bulletTemplate, Vector3 routeCentre,
                                              float routeRadius, int count, Node* radarIcon) {
  std::vector<SoldierRig> out;
  for (int i = 0; i < count; ++i) {
    SoldierRigOptions o;
    o.position = routeCentre;
    o.bulletTemplate = &bulletTemplate;
    o.waitTime = 1;
    o.radarIcon = radarIcon;
    for (int k = 0; k < 8; ++k) {
      // Waypoints are an eighth of a turn (45 degrees) apart, and each template's route is turned
      // 18 degrees further so that soldiers do not share points. For i = 1, k = 0 and a radius of
      // 12 the offset is about (11.4, 0, 3.7). At i = 5 the turn reaches 90 degrees and the points
      // of template 0 come round again.
      const float a = (static_cast<float>(k) / 8 + static_cast<float>(i) * 0.05f) * 6.2831853f;
      o.waypoints.push_back(routeCentre + Vector3(std::cos(a), 0, std::sin(a)) * routeRadius);
    }
    o.look = i;
    SoldierRig rig = BuildSoldierRig(scene, o);
    // Names count from 1 while `i` and the look count from 0. A parachutist template picks
    // soldiers by name, so the list given to it has to match these.
    rig.node->name = "Soldier " + std::to_string(i + 1);
    rig.node->SetActive(false);
    out.push_back(rig);
  }
  return out;
}

Node& BuildParachuteHeading(Engine::Scene& scene) {
  Node& rot = scene.CreateNode(EnemyParachute::RotName);
  rot.SetEulerAngles({20, 0, 0});
  return rot;
}

Node& BuildEnemyParachuteTemplate(Engine::Scene& scene, std::vector<std::string> soldierNames) {
  Node& n = scene.CreateNode("EnemyParachute");
  // Switched off before any component is added, so the template is inactive throughout its setup.
  n.SetActive(false);
  n.layer = Engine::Layers::IgnoreQueries;  // its own ground probe must not see it
  DrawFigure(n, 1.9f, {0.45f, 0.42f, 0.3f});
  Node& canopy = Canopy(n, {0.35f, 0.45f, 0.3f});
  (void)canopy;
  n.AddComponent<Engine::CapsuleCollider>([](Engine::CapsuleCollider& c) {
    c.center = {0, 1, 0};
    c.height = 2;
    c.radius = 0.4f;
  });
  n.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& b) {
    b.mass = 80;
    b.drag = 1;
    b.constraints = Engine::RigidbodyConstraints::FreezeRotation;
  });
  // The animator sits on the root here, not on the canopy node as for the player, and must exist
  // before EnemyParachute is given it.
  auto& animator =
      n.AddComponent<Engine::Animator>([](Engine::Animator& a) { a.controller = BuildCanopyAnimatorController(); });
  n.AddComponent<EnemyParachute>([&](EnemyParachute& p) {
    p.Name = std::move(soldierNames);
    p.Parachute01 = animator;
  });
  return n;
}

// Check points are created at the scene's root, not under the helicopter, so they stay put while
// it flies. Every leg gets the same `moveTime`: four points at 6 seconds make a lap of 24 seconds.
// The helicopter itself is given no position here.
Helicopter& BuildHelicopter(Engine::Scene& scene, const std::vector<Vector3>& loop, float moveTime) {
  std::vector<CheckPoint> points;
  for (size_t i = 0; i < loop.size(); ++i) {
    Node& p = scene.CreateNode("CheckPoint " + std::to_string(i));
    p.SetPosition(loop[i]);
    points.push_back({p, moveTime});
  }
  Node& heli = scene.CreateNode("Helicopter");
  const Color body{0.25f, 0.3f, 0.22f};
  const Vector3 one{1, 1, 1};
  Scenes::Draw(Mesh(heli, "Cabin", PrimitiveMesh::Sphere, {}, one, body), Scenes::HelicopterCabinMesh(), body);
  Scenes::Draw(Mesh(heli, "TailBoom", PrimitiveMesh::Box, {0, 0.3f, -4.5f}, one, body), Scenes::HelicopterTailMesh(),
               body);
  Scenes::Draw(Mesh(heli, "Rotor", PrimitiveMesh::Box, {0, 1.5f, 0}, one, {0.1f, 0.1f, 0.1f}),
               Scenes::HelicopterRotorMesh(), {0.1f, 0.1f, 0.1f});
  // A gunner rides in the door: whatever hangs under the node flies with it.
  Node& gunner = scene.CreateNode("Gunner", &heli);
  gunner.SetLocalPosition({1.2f, -1, 0});
  DrawFigure(gunner, 1.2f, {0.45f, 0.42f, 0.3f});
  return heli.AddComponent<Helicopter>([&](Helicopter& h) { h.points = std::move(points); });
}

}  // namespace Brakka
