#pragma once
// Builds the third-person camera rig's node chain for a scene builder or a test:
//   "TPSCamera" (TPSCamera) -> "Pivot" -> "CameraContainer" -> "Camera" (Engine::Camera,
//   tagged "MainCamera")
// with the standard offsets below, following `target`.
#include <functional>

#include "engine/math/Vector3.h"

namespace Engine {
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class TPSCamera;

struct TPSCameraRigLayout {
  /// The pivot above the player's feet: about shoulder height.
  Engine::Vector3 pivotLocalPosition{0, 1.6f, 0};
  /// The camera behind and a little to the right of and above the pivot.
  Engine::Vector3 containerLocalPosition{0.45f, 0.15f, -2.2f};
};

/// A new rig at the target's position following `target`. `configure` (optional)
/// sets the rig's fields before it is created, as AddComponent's lambda does.
TPSCamera& BuildTPSCameraRig(Engine::Scene& scene, Engine::Node& target, const TPSCameraRigLayout& layout = {},
                             const std::function<void(TPSCamera&)>& configure = {});

}  // namespace Brakka
