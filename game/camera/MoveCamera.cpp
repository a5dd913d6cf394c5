/*
 * Reads the "Horizontal" axis each frame and turns the node by it, leaving the node untouched at
 * zero.
 */
#include "game/camera/MoveCamera.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Brakka {

void MoveCamera::OnFrame() {
  const float h = GetWorld().GetModule<Engine::InputSystem>().GetAxis("Horizontal");
  if (h != 0) GetNode().RotateLocal({0, speed * h, 0});
}

}  // namespace Brakka
