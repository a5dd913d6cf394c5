/*
 * Creates the four nodes from the root down, since each needs its parent, then adds the TPSCamera
 * to the root with its handles filled in.
 */
#include "game/camera/TPSCameraRig.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/camera/TPSCamera.h"

namespace Brakka {

TPSCamera& BuildTPSCameraRig(Engine::Scene& scene, Engine::Node& target, const TPSCameraRigLayout& layout,
                             const std::function<void(TPSCamera&)>& configure) {
  Engine::Node& root = scene.CreateNode("TPSCamera");
  root.SetPosition(target.Position());
  // Takes only the target's yaw, so a tilted target does not tip the rig.
  root.SetEulerAngles({0, target.EulerAngles().y, 0});
  Engine::Node& pivot = scene.CreateNode("Pivot", &root);
  pivot.SetLocalPosition(layout.pivotLocalPosition);
  Engine::Node& container = scene.CreateNode("CameraContainer", &pivot);
  container.SetLocalPosition(layout.containerLocalPosition);
  Engine::Node& cameraNode = scene.CreateNode("Camera", &container);
  cameraNode.tag = "MainCamera";
  cameraNode.AddComponent<Engine::Camera>();
  // The handles are set before `configure` runs, so it can read or replace them, and both happen
  // before OnCreate uses them.
  return root.AddComponent<TPSCamera>([&](TPSCamera& rig) {
    rig.target = &target;
    rig.pivot = &pivot;
    rig.cameraContainer = &container;
    rig.cameraTransform = &cameraNode;
    if (configure) configure(rig);
  });
}

}  // namespace Brakka
