#pragma once
// Builds a soldier or a zombie for a scene: the root node (layer IgnoreQueries, so
// bullets and sight lines pass its capsule and meet the hit zones inside) with a
// CharacterController, an Animator (EnemyAnimatorControllers), a NavAgent that
// does not turn the node (the enemy turns itself), the enemy behaviour and its
// health bar; children: the eye, a head and a body hit zone (layer
// "EnemyDamagable", kinematic bodies for the ragdoll), a blood effect and the
// health-bar holder with its fill image; for the soldier also an inactive item
// released at death and a gun with its muzzle on the spine bone; and the humanoid
// skeleton with its skinned body (HumanoidFigure: the soldier's arms round the gun,
// the zombie's reaching out), in one of a few looks. Waypoints are
// root nodes of their own. The navigation mesh ignores all of it (no static
// colliders). Used by the location scenes, the tests and the benchmarks.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/enemies/EnemyBehaviour.h"

namespace Engine {
class Animator;
class CharacterController;
class Image;
class NavAgent;
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class EnemyHealthBar;
class EnemyWeapon;
class ZombieBehaviour;
class ZombieHealthBar;

struct EnemyRigOptions {
  Engine::Vector3 position;
  /// Degrees about up.
  float yaw = 0;
  /// Patrol route, one waypoint node per point; empty means no patrol.
  std::vector<Engine::Vector3> waypoints;
  float waitTime = 0;
  /// The icon template of a radar mark (HudRig); nullptr: no mark.
  Engine::Node* radarIcon = nullptr;
  /// Which of the kind's looks (colours, gear) the body wears; wraps.
  int look = 0;
};

struct SoldierRigOptions : EnemyRigOptions {
  /// The bullet template the gun fires; nullptr builds one (BuildEnemyBulletTemplate).
  Engine::Node* bulletTemplate = nullptr;
  /// Sets the soldier's fields before it is created, as AddComponent's lambda does
  /// (after the rig's own references are set).
  std::function<void(EnemyBehaviour&)> configure;
};

struct ZombieRigOptions : EnemyRigOptions {
  std::function<void(ZombieBehaviour&)> configure;
};

/// What a builder made (all owned by the scene).
struct EnemyRigParts {
  Engine::Node* node = nullptr;
  Engine::CharacterController* controller = nullptr;
  Engine::Animator* animator = nullptr;
  Engine::NavAgent* agent = nullptr;
  Engine::Node* eye = nullptr;
  Engine::Node* head = nullptr;
  Engine::Node* body = nullptr;
  Engine::Node* blood = nullptr;
  Engine::Node* healthBarHolder = nullptr;
  Engine::Image* healthBarFill = nullptr;
  /// The node of the skinned body.
  Engine::Node* figure = nullptr;
  /// The soldier's item released at death (none for the zombie).
  Engine::Node* item = nullptr;
  std::vector<Engine::Node*> waypoints;
};

struct SoldierRig : EnemyRigParts {
  EnemyBehaviour* soldier = nullptr;
  EnemyWeapon* weapon = nullptr;
  EnemyHealthBar* healthBar = nullptr;
  Engine::Node* spine = nullptr;
  Engine::Node* muzzle = nullptr;
  Engine::Node* bulletTemplate = nullptr;
};

struct ZombieRig : EnemyRigParts {
  ZombieBehaviour* zombie = nullptr;
  ZombieHealthBar* healthBar = nullptr;
};

/// The layers an enemy's sight line is tested against: walls (Default), the
/// player and vehicles.
Engine::LayerMask EnemyVisionLayers();

/// An inactive EnemyBullet template: 100 m/s, 5 damage, 3 s, hitting everything
/// but the enemies' hit zones.
Engine::Node& BuildEnemyBulletTemplate(Engine::Scene& scene);

SoldierRig BuildSoldierRig(Engine::Scene& scene, const SoldierRigOptions& options = {});
ZombieRig BuildZombieRig(Engine::Scene& scene, const ZombieRigOptions& options = {});

}  // namespace Brakka
