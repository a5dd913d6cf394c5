#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Module.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"
#include "engine/math/Vector2.h"

namespace Engine {

class World;

/// The state of keyboard, mouse and touch for the current frame, and the named
/// axes. Found with world.GetModule<InputSystem>() (or through Input:: for the
/// current world). At the start of every frame (platform-events stage) it clears
/// last frame's edges, takes the events of its source and of Queue() in order,
/// then moves the smoothed axes on by the frame's real time. Everything read
/// during the frame is therefore what happened before the frame began.
///
/// Edges: "pressed" and "released" are true only in the frame the change was
/// applied; a key that goes down and up between two frames reads pressed and
/// released in the same frame, and not held.
///
/// The mouse is a pointer (MousePointerId) once it has reported anything; while
/// the cursor is locked it is not, and its position stays at the screen centre
/// while the motion still counts.
class InputSystem final : public Module {
 public:
  static constexpr int MousePointerId = Pointer::MousePointerId;

  explicit InputSystem(World& world);
  ~InputSystem() override;
  /// Before the UI, which reads the pointers in the same stage.
  int Order() const override { return -200; }
  void PlatformEvents() override;

  // --- sources --------------------------------------------------------------------
  /// The source polled every frame; not owned, must outlive its use (nullptr detaches).
  void SetSource(InputSource* source) { source_ = source; }
  InputSource* Source() const { return source_; }
  /// Adds an event to apply at the start of the next frame, after the source's.
  void Queue(const InputEvent& e) { queued_.push_back(e); }

  // --- keys -------------------------------------------------------------------------
  bool KeyHeld(Key key) const { return Flag(keys_, key, kHeld); }
  bool KeyPressed(Key key) const { return Flag(keys_, key, kPressed); }
  bool KeyReleased(Key key) const { return Flag(keys_, key, kReleased); }

  // --- mouse ------------------------------------------------------------------------
  /// Buttons 0 left, 1 right, 2 middle; anything else reads false.
  bool MouseButtonHeld(int button) const { return ButtonFlag(button, kHeld); }
  bool MouseButtonPressed(int button) const { return ButtonFlag(button, kPressed); }
  bool MouseButtonReleased(int button) const { return ButtonFlag(button, kReleased); }
  /// Pixels, origin bottom-left, y up.
  Vector2 MousePosition() const { return mousePosition_; }
  /// Pixels moved this frame (also while the cursor is locked).
  Vector2 MouseMotion() const { return mouseMotion_; }
  /// Wheel notches this frame (y: away from the user positive).
  Vector2 MouseWheel() const { return mouseWheel_; }
  bool MousePresent() const { return mouseSeen_; }

  // --- touches and pointers -------------------------------------------------------------
  /// Fingers down this frame or lifted this frame, in the order they touched.
  const std::vector<Pointer>& Touches() const { return touches_; }
  const Pointer* FindTouch(int id) const;
  /// What the UI dispatches: the mouse (left button always, right and middle while
  /// they are held or released this frame) followed by the touches.
  const std::vector<Pointer>& Pointers() const { return pointers_; }

  // --- axes -------------------------------------------------------------------------
  /// The smoothed value of a named axis; an unknown name logs an error (once per
  /// name) and reads 0.
  float GetAxis(std::string_view name) const;
  /// Without smoothing: -1, 0 or 1 for keyboard axes; mouse axes as GetAxis.
  float GetAxisRaw(std::string_view name) const;
  /// Adds an axis, or replaces the one with the same name (its value restarts at 0).
  void SetAxis(InputAxis axis);
  const InputAxis* FindAxis(std::string_view name) const;

  // --- cursor -----------------------------------------------------------------------------
  /// Lock to the window centre and hide / release and show.
  void LockCursor() { SetCursor(true, false); }
  void UnlockCursor() { SetCursor(false, true); }
  void SetCursor(bool locked, bool visible);
  bool IsCursorLocked() const { return cursorLocked_; }
  bool IsCursorVisible() const { return cursorVisible_; }
  /// Called with (locked, visible) whenever they change, and once at once when set,
  /// so that the window can apply them (relative mouse mode). Headless, nothing
  /// needs to be set: the state is kept here either way.
  void SetCursorHook(std::function<void(bool locked, bool visible)> hook);

  // --- screen ---------------------------------------------------------------------------------
  /// The window's drawable size in pixels (the window sets it; 1280 x 720 headless).
  /// Canvases that do not set their own size follow it.
  Vector2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 pixels);

 private:
  enum : uint8_t { kHeld = 1, kPressed = 2, kReleased = 4 };
  struct AxisState {
    InputAxis settings;
    float value = 0;
  };

  static bool Flag(const std::array<uint8_t, KeyCount>& keys, Key key, uint8_t bit) {
    const auto i = static_cast<size_t>(key);
    return i < keys.size() && (keys[i] & bit) != 0;
  }
  bool ButtonFlag(int button, uint8_t bit) const {
    return button >= 0 && button < MouseButton::Count && (buttons_[button] & bit) != 0;
  }
  void BeginFrame();
  void Apply(const InputEvent& e);
  void UpdateAxes(float realDelta);
  void BuildPointers();
  float RawValue(const InputAxis& a) const;
  const AxisState* FindState(std::string_view name) const;
  void ReportUnknownAxis(std::string_view name) const;
  Pointer* FindTouchMutable(int id);

  World& world_;
  InputSource* source_ = nullptr;
  std::vector<InputEvent> polled_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> applying_;

  std::array<uint8_t, KeyCount> keys_{};
  std::array<uint8_t, MouseButton::Count> buttons_{};
  std::array<Vector2, MouseButton::Count> buttonPressPosition_{};
  Vector2 mousePosition_;
  Vector2 mouseFramePosition_;  // where the mouse was when the frame began
  Vector2 mouseMotion_;
  Vector2 mouseWheel_;
  bool mouseSeen_ = false;

  std::vector<Pointer> touches_;
  std::vector<Pointer> pointers_;
  std::vector<AxisState> axes_;
  mutable std::vector<std::string> reportedAxes_;

  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  std::function<void(bool, bool)> cursorHook_;
  Vector2 screenSize_{1280, 720};
};

}  // namespace Engine
