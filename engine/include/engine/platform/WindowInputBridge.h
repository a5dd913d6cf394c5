#pragma once
// Feeds the window's events to the engine: keys, mouse and touches to the input
// system, focus and pause to the application notices, the drawable size to the
// input system (and with it to the canvases), and the input system's cursor lock
// back to the window.
#include <array>
#include <cstdint>

#include "engine/core/Module.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace Engine {

class InputSystem;
class Window;
class World;
struct WindowEvent;

/// The engine key at an SDL scancode (SDL_Scancode's value); Key::None for keys
/// the engine does not name and for numbers outside SDL's range.
Key KeyFromScancode(int scancode);

/// A module that, at the start of every frame (before the input system, which
/// applies what it queued in the same frame), polls the window it was attached to
/// and translates each event. Without a window it does nothing, so it can be
/// added to any world: world.GetModule<WindowInputBridge>().Attach(&window).
///
/// Translation:
///  - KeyDown / KeyUp by scancode (auto-repeats dropped; unnamed keys dropped).
///  - Mouse: position while the cursor is free, raw motion while it is locked;
///    buttons (left, right, middle) and the vertical and sideways wheel. Mouse
///    events the system made up from touches are dropped: touches arrive as
///    touches.
///  - Fingers: touch ids 0, 1, 2... handed out while a finger is down (the
///    lowest free one), at most MaxFingers at once; further fingers are ignored.
///    Touches the system made up from the mouse are dropped.
///  - With SetMouseAsFinger: the left button and the motion while it is held
///    become finger MouseFingerId (down, moves, up); other buttons and the
///    motion with no button held are dropped; the wheel still counts.
///  - FocusLost: AppNotice::FocusLost and every key, button and finger released;
///    FocusGained: AppNotice::FocusGained. AppBackground / AppForeground:
///    AppNotice::Paused / Resumed.
///  - Resized: InputSystem::SetScreenSize with the drawable's size.
/// Locking the cursor through the input system turns on the window's relative
/// mouse mode (which also hides the cursor); showing or hiding a free cursor is
/// not passed on. Nothing is allocated per frame.
class WindowInputBridge final : public Module {
 public:
  static constexpr int MaxFingers = 10;
  /// The touch id of the mouse acting as a finger: after every real finger's.
  static constexpr int MouseFingerId = MaxFingers;

  explicit WindowInputBridge(World& world);
  ~WindowInputBridge() override;
  WindowInputBridge(const WindowInputBridge&) = delete;
  WindowInputBridge& operator=(const WindowInputBridge&) = delete;

  /// Reads `window`'s events from now on (nullptr: none). The window stays its
  /// opener's; the bridge lets go of it when it closes. Sets the input system's
  /// screen size to the window's drawable size and passes cursor locks to it.
  void Attach(Window* window);
  Window* AttachedWindow() const { return attached_; }

  /// Before the input system (-200), so that its events count in the same frame.
  int Order() const override { return -300; }
  void PlatformEvents() override;

  /// Applies one window event as described above; `drawableSize` (pixels) is the
  /// window's size for Resized. PlatformEvents calls it for each polled event;
  /// tests call it with events made by hand.
  void Handle(const WindowEvent& e, Vector2 drawableSize);

  /// Makes the mouse play a finger, for trying touch controls on a desktop. Off by
  /// default; turning it off lifts the mouse finger if it is down.
  void SetMouseAsFinger(bool on);
  bool MouseAsFinger() const { return mouseAsFinger_; }

 private:
  int FingerSlot(int64_t fingerId) const;

  World& world_;
  InputSystem& input_;
  Window* attached_ = nullptr;  // not ours: see Attach
  int closeListener_ = 0;       // our entry in its close listeners
  std::array<int64_t, MaxFingers> fingers_{};
  std::array<bool, MaxFingers> fingerDown_{};
  bool mouseAsFinger_ = false;
  bool mouseFingerDown_ = false;
  Vector2 mousePosition_;  // where the mouse finger last was
};

}  // namespace Engine
