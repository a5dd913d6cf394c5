#pragma once
// First-person sway while aiming: the node (a part of the scoped view) lags the
// look input by a small, clamped offset, eased with a critically damped spring.
// When aiming ends it snaps back to where it started, once per aiming spell.
// Runs after all per-frame updates, so it sees this frame's look input.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Brakka {

class PlayerBehaviour;

class WeaponSway : public Engine::Behaviour {
 public:
  /// Offset in metres per unit of look input.
  float _amount = 0.005f;
  /// Largest offset per axis, metres.
  float _maxAmount = 0.03f;
  /// The spring's smoothing time is frame time × this.
  float _smooth = 6;

  // --- state ---
  bool onceSet = false;
  Engine::Vector3 _initialPosition;
  /// The spring's velocity, kept between frames.
  Engine::Vector3 _currentVelocity;
  Engine::Ref<PlayerBehaviour> _playerBehaviour;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnAfterFrame() override;
};

}  // namespace Brakka
