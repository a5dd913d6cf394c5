/*
 * Stateless free functions that forward each call to the InputSystem of the current world, so
 * gameplay code needs no World reference.
 */
#pragma once
// Short-hands for gameplay code: the input state of the current world.
//   if (Input::KeyPressed(Key::Space)) ...
//   float v = Input::GetAxis("Vertical");
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine::Input {

// Looked up again on every call, so the result follows a change of current world.
inline InputSystem& System() { return World::Current().GetModule<InputSystem>(); }

inline bool KeyHeld(Key k) { return System().KeyHeld(k); }
inline bool KeyPressed(Key k) { return System().KeyPressed(k); }
inline bool KeyReleased(Key k) { return System().KeyReleased(k); }
inline bool MouseButtonHeld(int b) { return System().MouseButtonHeld(b); }
inline bool MouseButtonPressed(int b) { return System().MouseButtonPressed(b); }
inline bool MouseButtonReleased(int b) { return System().MouseButtonReleased(b); }
inline Vector2 MousePosition() { return System().MousePosition(); }
// Smoothed: at a riseRate of 3, a held key takes about a third of a second to go from 0 to 1.
inline float GetAxis(std::string_view name) { return System().GetAxis(name); }
inline float GetAxisRaw(std::string_view name) { return System().GetAxisRaw(name); }
// Refers to the InputSystem's own list, so copy whatever must outlast the frame.
inline const std::vector<Pointer>& Touches() { return System().Touches(); }
inline void LockCursor() { System().LockCursor(); }
inline void UnlockCursor() { System().UnlockCursor(); }
inline bool IsCursorLocked() { return System().IsCursorLocked(); }

}  // namespace Engine::Input
