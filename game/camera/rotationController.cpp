/*
 * Turns the node each frame by the mouse or finger motion of a drag that began off the widgets,
 * the mouse taking precedence.
 */
#include "game/camera/rotationController.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Brakka {

void rotationController::OnFrame() {
  Engine::World& world = GetWorld();
  // Has to precede the reads below, which report what this call recorded.
  drag_.Update(world);
  float m = 0;
  if (drag_.MouseHeld(Engine::MouseButton::Left))
    m = world.GetModule<Engine::InputSystem>().GetAxis("Mouse X");
  else if (drag_.FingerCount() >= 1)
    m = drag_.FingerDelta(0).x * touchScale;
  if (m != 0) GetNode().RotateLocal(RotateAmount * m);
}

}  // namespace Brakka
