#pragma once
// Game controllers through SDL's game controller API: one pad at a time, plugged
// and unplugged while the game runs, read with or without a window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/Vector2.h"

namespace Engine {

class World;

/// Buttons by position, as SDL's standard layout names them: South is the bottom
/// face button (A on most pads, cross on others), East the right one, and so on.
enum class GamepadButton : uint8_t {
  South, East, West, North,
  Back, Guide, Start,
  LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count  // not a button
};

enum class GamepadAxis : uint8_t {
  LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
  Count  // not an axis
};

/// A stick's raw position shaped for play. Inside `deadZone` (0..1 of full
/// travel, measured on the stick's distance from the centre, so diagonals are
/// not favoured) it reads zero; beyond it the distance is rescaled to 0..1 and
/// raised to `exponent` (1 linear; 2 gives fine control near the centre and full
/// speed at the rim); the direction is kept. The result's length never exceeds 1.
Vector2 ShapeStick(Vector2 raw, float deadZone, float exponent);
/// A trigger's 0..1 travel with the first `deadZone` ignored and the rest rescaled to 0..1.
float ShapeTrigger(float raw, float deadZone);

/// A module that reads the first game controller SDL knows (found with
/// world.GetModule<GamepadSystem>()). It does nothing until Start(): the windowed
/// program starts it; headless runs and tests that do not want a pad never touch
/// SDL's joystick code, so a pad on the desk cannot steer an autopilot's match.
///
/// Every frame (platform-events stage, before the input system) it updates SDL's
/// controller state, notices a pad that was unplugged (its held buttons then read
/// released, its axes zero) and, while none is open, opens the first controller
/// attached. Plugging a second pad does nothing until the first goes. It reads
/// the devices directly rather than SDL's event queue, so it works the same
/// whether or not a window drains that queue. Nothing is allocated per frame.
///
/// Values: sticks -1..1 with up and right positive (SDL's y points down; this
/// turns it round), triggers 0..1, both raw: shape them with ShapeStick and
/// ShapeTrigger. Button edges work as the keyboard's do in InputSystem: pressed
/// and released are true in the frame the change was seen.
class GamepadSystem final : public Module {
 public:
  explicit GamepadSystem(World& world);  // the world's; the pad needs nothing of it
  ~GamepadSystem() override;
  GamepadSystem(const GamepadSystem&) = delete;
  GamepadSystem& operator=(const GamepadSystem&) = delete;

  /// After the window bridge, before the input system.
  int Order() const override { return -250; }
  void PlatformEvents() override;

  /// Opens SDL's game controller subsystem (no window needed). Returns false, with
  /// one error line, when SDL refuses; the game then plays on without a pad.
  bool Start();
  /// Closes the pad and the subsystem; the destructor does this too.
  void Stop();
  bool Started() const { return started_; }

  bool Connected() const { return controller_ != nullptr; }
  /// The pad's name as SDL gives it; empty while none is connected.
  const std::string& Name() const { return name_; }
  /// A pad was opened / lost at the start of this frame.
  bool ConnectedThisFrame() const { return connectedNow_; }
  bool DisconnectedThisFrame() const { return disconnectedNow_; }

  float Axis(GamepadAxis axis) const;
  Vector2 LeftStick() const { return {Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}; }
  Vector2 RightStick() const { return {Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}; }
  bool ButtonHeld(GamepadButton b) const { return Flag(b, kHeld); }
  bool ButtonPressed(GamepadButton b) const { return Flag(b, kPressed); }
  bool ButtonReleased(GamepadButton b) const { return Flag(b, kReleased); }

 private:
  enum : uint8_t { kHeld = 1, kPressed = 2, kReleased = 4 };
  static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
  static constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);

  bool Flag(GamepadButton b, uint8_t bit) const {
    const auto i = static_cast<size_t>(b);
    return i < kButtons && (buttons_[i] & bit) != 0;
  }
  void Close(bool unplugged);
  void TryOpen();
  void ReadState();

  bool started_ = false;
  void* controller_ = nullptr;  // SDL_GameController*, kept out of this header
  int32_t instance_ = -1;
  std::string name_;
  std::vector<int32_t> refused_;  // instances that would not open: not retried every frame
  std::array<uint8_t, kButtons> buttons_{};
  std::array<float, kAxes> axes_{};
  bool connectedNow_ = false;
  bool disconnectedNow_ = false;
};

}  // namespace Engine
