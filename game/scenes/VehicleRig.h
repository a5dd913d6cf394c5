#pragma once
// Builds a drivable car for a scene: the "Car" root node (layer "Vehicle") with a
// Rigidbody, its body collider, the Vehicle, WheelDrive, VehicleHP and
// EasySuspension, a looping engine sound and an explosion effect and sound;
// children: a visible body box and a cabin (the cabin carries a collider of its
// own, so the crosshair can rest on a part of the car that is not its root), the
// seat and the exit point (on the driver's side, the car's left), and four wheel
// colliders whose visible tyres WheelDrive spawns from an inactive template.
//
// The root stands at wheel-node height: with the default tuning the car settles
// with its wheel nodes 0.45 m above the ground (tyres of 0.35 m radius, the
// suspension resting 0.1 m down its travel). Used by the arena, the tests and the
// benchmarks.
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {
class AudioSource;
class Node;
class ParticleSystem;
class Rigidbody;
class Scene;
class WheelCollider;
}  // namespace Engine

namespace Brakka {

class EasySuspension;
class Vehicle;
class VehicleHP;
class WheelDrive;

struct VehicleRigOptions {
  /// Where the car's root goes: `groundHeight` + 0.45 m puts it on the ground at rest.
  Engine::Vector3 position;
  /// Degrees about up.
  float yaw = 0;
  float mass = 1200;
  Engine::Color color{0.75f, 0.15f, 0.12f};
  /// Sets the drive's tuning before it is created.
  std::function<void(WheelDrive&)> configureDrive;
};

/// What BuildVehicleRig made (all owned by the scene).
struct VehicleRig {
  Engine::Node* node = nullptr;
  Vehicle* vehicle = nullptr;
  WheelDrive* drive = nullptr;
  VehicleHP* hp = nullptr;
  EasySuspension* suspension = nullptr;
  Engine::Rigidbody* body = nullptr;
  Engine::AudioSource* engineSound = nullptr;
  Engine::ParticleSystem* explosion = nullptr;
  Engine::Node* bodyMesh = nullptr;
  Engine::Node* cabin = nullptr;
  Engine::Node* seat = nullptr;
  Engine::Node* exit = nullptr;
  /// Front left, front right, rear left, rear right.
  std::vector<Engine::WheelCollider*> wheels;
};

/// The height of the car's root above the ground once it has settled, metres.
inline constexpr float VehicleRigRideHeight = 0.45f;

VehicleRig BuildVehicleRig(Engine::Scene& scene, const VehicleRigOptions& options = {});

}  // namespace Brakka
