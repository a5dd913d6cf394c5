#pragma once
#include <cstdint>

namespace Engine {

/// The world's time, advanced once per frame. Game time is real time scaled by
/// `timeScale` (0 freezes it, and with it physics, game-time routines and
/// game-time tweens); real time always runs. Seconds throughout.
struct Clock {
  double gameTime = 0;
  double realTime = 0;
  float gameDelta = 0;  // this frame's game seconds
  float realDelta = 0;  // this frame's real seconds
  float timeScale = 1;
  uint64_t frameCount = 0;
  /// The physics step; steps run in game time, as many as are due each frame.
  float fixedStep = 0.02f;
  /// True inside the physics step loop (OnPhysicsStep, contacts, triggers).
  bool inPhysicsStep = false;
  /// Frames per second the windowed loop aims for; <= 0 means as fast as possible.
  int targetFrameRate = 60;
  /// A frame never counts more than this many real seconds (after a stall).
  float maxFrameDelta = 1.0f / 3.0f;
};

}  // namespace Engine
