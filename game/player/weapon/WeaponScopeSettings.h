#pragma once
// How one gun aims: whether it can, the camera's zoom and position while it does,
// and, for a first-person scope, where the gun sits and how it kicks per shot.
// A plain record held by value in each PlayerWeapon; its handles are listed by the
// weapon's VisitFields so that a spawned copy of a gun points into the copy.
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Brakka {

struct WeaponScopeSettings {
  /// Whether this gun can aim at all (the player refuses aim requests otherwise).
  bool IsAimingAvailable = true;
  /// Camera field of view while aiming, degrees.
  float FieldOfView = 50;
  /// Extra spine rotation while aiming, Euler degrees.
  Engine::Vector3 PlayerSpineRotation;
  /// Marker whose local position is the camera's offset while aiming.
  Engine::Ref<Engine::Node> CameraPosition;
  /// First-person scope: while aiming the gun moves under WeaponParent, Hands show,
  /// and each shot kicks the gun; the left-hand grip and the crosshair are off.
  bool IsFPS = true;
  /// Kick added to the scoped rest angles per shot, Euler degrees.
  Engine::Vector3 WeaponRotationShooting{-3, 0, 0};
  /// First-person hands shown while scoped (optional).
  Engine::Ref<Engine::Node> Hands;
  /// Parent of the gun while scoped.
  Engine::Ref<Engine::Node> WeaponParent;
  /// Scoped rest placement: its local position and rotation are copied onto the
  /// gun, and its local angles are where the recoil returns to.
  Engine::Ref<Engine::Node> WeaponLocalPositionRotation;
};

}  // namespace Brakka
