#pragma once
// The pieces of a match that comes from the sky, shared by the sky-drop
// location, the tests and the benchmarks:
//  - the transport plane (PlaneFlight along +Z, a seat, a plane camera, drawn
//    as boxes) with the plane-drop controller (airManager) wired to the player
//    rig: a kinematic Rigidbody and an inactive fall capsule on the player, the
//    canopy above it, the descent stick, and empty stand-ins for the objects the
//    controller switches (the panels, the extra props, the zone unless given);
//  - a parachutist template (EnemyParachute on an inactive body on the
//    IgnoreQueries layer, with a drawn figure and canopy);
//  - soldier templates for waves and parachutists (inactive soldier rigs with a
//    route of eight waypoints and a drawn figure);
//  - the helicopter on a loop of check points, drawn as boxes.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/scenes/EnemyRigs.h"

namespace Engine {
struct AnimatorController;
class Animator;
class Node;
class Scene;
}  // namespace Engine

class airManager;
class DescentJoystick;

namespace Brakka {

struct PlayerRig;
class Helicopter;

/// The canopy's controller: one bool "open".
std::shared_ptr<const Engine::AnimatorController> BuildCanopyAnimatorController();

struct PlaneDropOptions {
  /// Where the plane starts (the player rides along); it flies along +Z.
  Engine::Vector3 planeStart{0, 80, 130};
  /// Metres per second.
  float planeSpeed = 35;
  /// World z past which the player jumps.
  float jumpZ = 200;
  /// The danger zone's node, switched on at touchdown; nullptr makes an empty,
  /// inactive stand-in named "Zone".
  Engine::Node* zone = nullptr;
};

struct PlaneDrop {
  Engine::Node* plane = nullptr;
  Engine::Node* seat = nullptr;
  Engine::Node* planeCamera = nullptr;
  Engine::Node* canopy = nullptr;
  Engine::Animator* canopyAnimator = nullptr;
  Engine::Node* fallCollider = nullptr;
  /// The danger zone's node (or its stand-in).
  Engine::Node* zone = nullptr;
  DescentJoystick* stick = nullptr;
  /// Empty stand-ins for the panels the controller switches.
  Engine::Node* inputUI = nullptr;
  Engine::Node* joyStickMain = nullptr;
  Engine::Node* airUI = nullptr;
  Engine::Node* ect = nullptr;
  airManager* manager = nullptr;
};

/// Build the player rig first; the controller is created after it, so it pins
/// the player after the player's own step.
PlaneDrop BuildPlaneDrop(Engine::Scene& scene, const PlayerRig& player, const PlaneDropOptions& options = {});

/// Five inactive soldier templates named "Soldier 1" .. "Soldier 5" (or `count`),
/// each with a route of eight waypoints on a circle of `routeRadius` metres about
/// `routeCentre`, marked on the radar with `radarIcon` when given (HudRig).
std::vector<SoldierRig> BuildSoldierTemplates(Engine::Scene& scene, Engine::Node& bulletTemplate,
                                              Engine::Vector3 routeCentre, float routeRadius = 12, int count = 5,
                                              Engine::Node* radarIcon = nullptr);

/// The scene object parachutists copy their rotation from ("rot (20,0,0)").
Engine::Node& BuildParachuteHeading(Engine::Scene& scene);

/// An inactive parachutist template choosing among `soldierNames`.
Engine::Node& BuildEnemyParachuteTemplate(Engine::Scene& scene, std::vector<std::string> soldierNames);

/// A helicopter on the closed loop `loop`, each leg taking `moveTime` seconds.
Helicopter& BuildHelicopter(Engine::Scene& scene, const std::vector<Engine::Vector3>& loop, float moveTime = 6);

/// A still person (HumanoidFigure, arms hanging) of `height` metres in a shirt of
/// `color`, for figures with no rig of their own: the parachutist, the gunner.
void DrawFigure(Engine::Node& character, float height, Engine::Color color);

}  // namespace Brakka
