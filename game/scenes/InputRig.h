#pragma once
// Builds the one kind of input a playing scene gets: the touch panels on phones
// (or with --touch), else keyboard and mouse with a gamepad after them, so that a
// pad in use has the last word on what it drives. Shared by the locations and the
// test grounds.
namespace Engine {
class Scene;
}  // namespace Engine

namespace Brakka {

class DesktopInput;
class GamepadInput;
class PlayerBehaviour;

/// What BuildInputRig made (owned by the scene); both empty with the touch panels.
struct InputRig {
  DesktopInput* desktop = nullptr;
  GamepadInput* pad = nullptr;
  /// Hands the keyboard and the pad the player whose weapon their drop key drops.
  void Drive(PlayerBehaviour* player) const;
};

InputRig BuildInputRig(Engine::Scene& scene);

}  // namespace Brakka
