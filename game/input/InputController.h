#pragma once
// The shared continuous input of the frame: movement axes, look deltas, run and
// brake. Whichever input source the scene has (keyboard and mouse, or the touch
// panels) writes it; the player, the vehicle and the camera read it every frame.
// Discrete actions never pass through here: they are request events.

namespace Brakka {

struct InputController {
  /// Forward (+) / back (-), about -1..1.
  static inline float VerticalMovement = 0;
  /// Right (+) / left (-), about -1..1.
  static inline float HorizontalMovement = 0;
  /// Look up/down delta of this frame.
  static inline float VerticalRotation = 0;
  /// Look left/right delta of this frame.
  static inline float HorizontalRotation = 0;
  /// The run modifier is held.
  static inline bool IsRun = false;
  /// The vehicle brake is held.
  static inline bool IsBrakePressed = false;

  /// Back to the start values; for tests and for a fresh match in one process.
  static void Reset() {
    VerticalMovement = HorizontalMovement = VerticalRotation = HorizontalRotation = 0;
    IsRun = IsBrakePressed = false;
  }
};

}  // namespace Brakka
