#pragma once
// First-person bob while aiming: the node's local height follows a sine wave
// while the player moves, and rests at its start height when the player stands
// still. The offset is scaled by the frame time, so it stays a small tremor
// (at most _bobbingAmount × frame time). Nothing happens while paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Brakka {

class PlayerBehaviour;

class HeadBob : public Engine::Behaviour {
 public:
  /// Radians per second of the wave.
  float _bobbingSpeed = 12;
  float _bobbingAmount = 0.1f;

  // --- state ---
  /// The wave's phase, radians in [0, 2π].
  float _timer = 0;
  Engine::Vector3 _startLocalPosition;
  Engine::Ref<PlayerBehaviour> _playerBehaviour;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Brakka
