/*
 * Gives a scene either touch panels or a single "Input" node holding keyboard, mouse and gamepad
 * components. After the touch branch both pointers are null, so Drive then does nothing and
 * callers need no check of their own.
 */
#include "game/scenes/InputRig.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/input/DesktopInput.h"
#include "game/input/GamepadInput.h"
#include "game/input/TouchMode.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/TouchRig.h"

namespace Brakka {

void InputRig::Drive(PlayerBehaviour* player) const {
  if (desktop) desktop->player = player;
  if (pad) pad->player = player;
}

InputRig BuildInputRig(Engine::Scene& scene) {
  InputRig rig;
  if (TouchMode::IsActive()) {
    BuildTouchRig(scene);
    return rig;
  }
  Engine::Node& node = scene.CreateNode("Input");
  rig.desktop = &node.AddComponent<DesktopInput>();
  rig.pad = &node.AddComponent<GamepadInput>();
  return rig;
}

}  // namespace Brakka
