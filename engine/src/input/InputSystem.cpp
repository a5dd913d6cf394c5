/*
 * Turns one frame's input events into key, button, axis and pointer state that the game can query.
 * PlatformEvents drives each frame: it drops last frame's one-frame marks, feeds polled and then
 * queued events through Apply, and derives axes and pointers from the result. Keys and mouse
 * buttons share one flag scheme, in which kHeld lasts across frames while kPressed and kReleased
 * live for one. The cursor lock alters how mouse events count and whether mouse pointers are
 * built.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace Engine {

InputSystem::InputSystem(World& world) : world_(world) {
  axes_.push_back({InputAxis::Keys("Horizontal", Key::A, Key::D, Key::Left, Key::Right)});
  axes_.push_back({InputAxis::Keys("Vertical", Key::S, Key::W, Key::Down, Key::Up)});
  axes_.push_back({InputAxis::Mouse("Mouse X", InputAxis::Source::MouseX, 0.1f)});
  axes_.push_back({InputAxis::Mouse("Mouse Y", InputAxis::Source::MouseY, 0.1f)});
  axes_.push_back({InputAxis::Mouse("Mouse ScrollWheel", InputAxis::Source::MouseWheel, 0.1f)});
}

InputSystem::~InputSystem() = default;

void InputSystem::PlatformEvents() {
  // Must run before any Apply, because it wipes the pressed and released flags that the new events
  // are about to set.
  BeginFrame();
  polled_.clear();
  if (source_) source_->Poll(world_.Time().frameCount, polled_);
  // Handlers of this frame may queue more; those wait for the next frame.
  applying_.swap(queued_);
  queued_.clear();
  // Polled events go first, so a queued event has the last word: a polled KeyDown followed by a
  // queued KeyUp leaves the key up, with both pressed and released set.
  for (const InputEvent& e : polled_) Apply(e);
  for (const InputEvent& e : applying_) Apply(e);
  applying_.clear();
  // Axes and pointers are computed from the final state of the frame, so they come after the last
  // event.
  UpdateAxes(world_.Time().realDelta);
  BuildPointers();
}

void InputSystem::BeginFrame() {
  constexpr uint8_t keepHeld = kHeld;
  for (auto& k : keys_) k &= keepHeld;
  for (auto& b : buttons_) b &= keepHeld;
  // Remembers where the mouse began the frame; BuildPointers subtracts it to get the pointer's
  // delta.
  mouseFramePosition_ = mousePosition_;
  mouseMotion_ = {};
  mouseWheel_ = {};
  // A lifted touch stays in the list until the next frame begins, so its release is visible for
  // one frame. The touches left are all held, so releasedThisFrame needs no reset below.
  std::erase_if(touches_, [](const Pointer& t) { return !t.held; });
  for (Pointer& t : touches_) {
    t.pressedThisFrame = false;
    t.delta = {};
  }
}

// Finds only a finger that is still down. The pointer refers into touches_, so it must not be kept
// across a push_back.
Pointer* InputSystem::FindTouchMutable(int id) {
  for (Pointer& t : touches_)
    if (t.id == id && t.held) return &t;
  return nullptr;
}

// One id can have two records when a finger lifts and lands again within a frame. The held one
// wins; an ended one is returned only if no held one exists.
const Pointer* InputSystem::FindTouch(int id) const {
  const Pointer* ended = nullptr;
  for (const Pointer& t : touches_) {
    if (t.id != id) continue;
    if (t.held) return &t;
    ended = &t;
  }
  return ended;
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      const auto i = static_cast<size_t>(e.key);
      if (e.key == Key::None || i >= keys_.size()) return;
      uint8_t& k = keys_[i];
      // A repeated KeyDown for a held key is ignored, so kPressed marks only the real press. A
      // quick down and up in one frame leaves kPressed and kReleased set without kHeld, and the
      // tap is not lost.
      if (e.type == InputEventType::KeyDown && !(k & kHeld)) k |= kHeld | kPressed;
      if (e.type == InputEventType::KeyUp && (k & kHeld)) k = (k & ~kHeld) | kReleased;
      return;
    }
    case InputEventType::MouseMoved:
      if (!mouseSeen_ && !cursorLocked_) {
        // The first report only says where the mouse is; it has not moved yet.
        mouseSeen_ = true;
        // Both positions are set together so that this frame's pointer delta comes out as zero.
        mousePosition_ = mouseFramePosition_ = e.position;
        return;
      }
      mouseSeen_ = true;
      // While locked, mousePosition_ stays at the screen centre, so each report is measured from
      // there: with the centre at (400, 300), a report of (410, 300) adds (10, 0).
      mouseMotion_ += e.position - mousePosition_;
      // A locked cursor is warped back to the centre: only the motion counts.
      if (!cursorLocked_) mousePosition_ = e.position;
      return;
    case InputEventType::MouseMotion:
      mouseSeen_ = true;
      mouseMotion_ += e.delta;
      if (!cursorLocked_) mousePosition_ += e.delta;
      return;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      mouseSeen_ = true;
      if (e.button < 0 || e.button >= MouseButton::Count) return;
      uint8_t& b = buttons_[e.button];
      if (e.type == InputEventType::MouseButtonDown && !(b & kHeld)) {
        b |= kHeld | kPressed;
        // Kept until the next press of this button, so a drag can be measured from where it
        // started.
        buttonPressPosition_[e.button] = mousePosition_;
      }
      if (e.type == InputEventType::MouseButtonUp && (b & kHeld)) b = (b & ~kHeld) | kReleased;
      return;
    }
    case InputEventType::MouseWheel:
      mouseSeen_ = true;
      mouseWheel_ += e.delta;
      return;
    case InputEventType::TouchDown: {
      if (e.touchId < 0 || FindTouchMutable(e.touchId)) return;  // a repeated down changes nothing
      // A finger lifted earlier this frame keeps its own record, so the UI sees
      // the release before the new press.
      Pointer t;
      t.id = e.touchId;
      t.position = t.pressPosition = e.position;
      t.held = t.pressedThisFrame = true;
      touches_.push_back(t);
      return;
    }
    case InputEventType::TouchMoved:
    case InputEventType::TouchUp: {
      Pointer* t = FindTouchMutable(e.touchId);
      if (!t) return;
      // Add the step before the position is overwritten. Several moves in a frame sum up, and the
      // last step of a TouchUp counts too.
      t->delta += e.position - t->position;
      t->position = e.position;
      if (e.type == InputEventType::TouchUp) {
        t->held = false;
        t->releasedThisFrame = true;
      }
      return;
    }
    // Lets go of everything held as if each had been released, so the one-frame release marks
    // appear as usual. Things already up get no release mark.
    case InputEventType::ReleaseAll:
      for (auto& k : keys_)
        if (k & kHeld) k = (k & ~kHeld) | kReleased;
      for (auto& b : buttons_)
        if (b & kHeld) b = (b & ~kHeld) | kReleased;
      for (Pointer& t : touches_)
        if (t.held) {
          t.held = false;
          t.releasedThisFrame = true;
        }
      return;
  }
}

float InputSystem::RawValue(const InputAxis& a) const {
  const float sign = a.invert ? -1.0f : 1.0f;
  switch (a.source) {
    case InputAxis::Source::Keys: {
      const bool pos = KeyHeld(a.positive) || KeyHeld(a.altPositive);
      const bool neg = KeyHeld(a.negative) || KeyHeld(a.altNegative);
      // Opposite keys cancel out: 1 - 1 gives 0. Holding both keys of one direction still gives 1.
      return sign * (static_cast<float>(pos) - static_cast<float>(neg));
    }
    case InputAxis::Source::MouseX: return sign * mouseMotion_.x * a.scale;
    case InputAxis::Source::MouseY: return sign * mouseMotion_.y * a.scale;
    case InputAxis::Source::MouseWheel: return sign * mouseWheel_.y * a.scale;
  }
  return 0;
}

// Mouse axes take the frame's motion as it is; only key axes are eased, rising at riseRate and
// falling back at fallRate per second.
void InputSystem::UpdateAxes(float dt) {
  for (AxisState& s : axes_) {
    const InputAxis& a = s.settings;
    const float target = RawValue(a);
    if (a.source != InputAxis::Source::Keys) {
      s.value = target;
    } else if (target != 0) {
      // The product is negative only when the value and the target lie on opposite sides. With
      // snap, a value of -0.6 and a target of 1 restarts from 0 instead of first climbing back.
      if (a.snap && s.value * target < 0) s.value = 0;
      s.value = MoveTowards(s.value, target, a.riseRate * dt);
    } else {
      s.value = MoveTowards(s.value, 0, a.fallRate * dt);
    }
  }
}

void InputSystem::BuildPointers() {
  pointers_.clear();
  if (mouseSeen_ && !cursorLocked_) {
    for (int b = 0; b < MouseButton::Count; ++b) {
      // The left button's entry is there even when idle, so there is a pointer for hovering. Other
      // buttons appear only while held, or in the frame they were pressed or released.
      if (b != MouseButton::Left && buttons_[b] == 0) continue;
      Pointer p;
      p.id = MousePointerId;
      p.button = b;
      p.position = mousePosition_;
      p.delta = mousePosition_ - mouseFramePosition_;
      p.pressPosition = buttonPressPosition_[b];
      p.held = buttons_[b] & kHeld;
      p.pressedThisFrame = buttons_[b] & kPressed;
      p.releasedThisFrame = buttons_[b] & kReleased;
      pointers_.push_back(p);
    }
  }
  pointers_.insert(pointers_.end(), touches_.begin(), touches_.end());
}

const InputSystem::AxisState* InputSystem::FindState(std::string_view name) const {
  for (const AxisState& s : axes_)
    if (s.settings.name == name) return &s;
  return nullptr;
}

// Logs each unknown name once, since a lookup repeated every frame would otherwise flood the log.
void InputSystem::ReportUnknownAxis(std::string_view name) const {
  if (std::find(reportedAxes_.begin(), reportedAxes_.end(), name) != reportedAxes_.end()) return;
  reportedAxes_.emplace_back(name);
  Log::Error("InputSystem: there is no axis named '" + std::string(name) +
             "'; check the spelling or add it with InputSystem::SetAxis.");
}

float InputSystem::GetAxis(std::string_view name) const {
  const AxisState* s = FindState(name);
  if (!s) {
    ReportUnknownAxis(name);
    return 0;
  }
  return s->settings.source == InputAxis::Source::Keys ? s->value : RawValue(s->settings);
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  const AxisState* s = FindState(name);
  if (!s) {
    ReportUnknownAxis(name);
    return 0;
  }
  return RawValue(s->settings);
}

void InputSystem::SetAxis(InputAxis axis) {
  for (AxisState& s : axes_)
    if (s.settings.name == axis.name) {
      // Replacing an axis rebuilds its whole state from the settings, so the eased value starts
      // afresh.
      s = {std::move(axis)};
      return;
    }
  axes_.push_back({std::move(axis)});
}

// The result points into axes_; a later SetAxis that adds an axis may move the storage and leave
// it dangling.
const InputAxis* InputSystem::FindAxis(std::string_view name) const {
  const AxisState* s = FindState(name);
  return s ? &s->settings : nullptr;
}

void InputSystem::SetCursor(bool locked, bool visible) {
  if (locked == cursorLocked_ && visible == cursorVisible_) return;
  // Motion under the lock is measured from the centre, so the position has to be there before the
  // first locked report.
  if (locked && !cursorLocked_) mousePosition_ = screenSize_ * 0.5f;
  cursorLocked_ = locked;
  cursorVisible_ = visible;
  if (cursorHook_) cursorHook_(cursorLocked_, cursorVisible_);
}

void InputSystem::SetCursorHook(std::function<void(bool, bool)> hook) {
  cursorHook_ = std::move(hook);
  // The new hook is called at once, so it learns the current cursor state without waiting for a
  // change.
  if (cursorHook_) cursorHook_(cursorLocked_, cursorVisible_);
}

void InputSystem::SetScreenSize(Vector2 pixels) {
  // Written as a negated test so that NaN, which fails every comparison, is refused as well.
  if (!(pixels.x > 0 && pixels.y > 0)) {
    Log::Error("InputSystem: a screen size must be positive in both directions; the size stays as it was.");
    return;
  }
  screenSize_ = pixels;
  if (cursorLocked_) mousePosition_ = screenSize_ * 0.5f;
}

}  // namespace Engine
