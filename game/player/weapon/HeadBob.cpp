/*
 * Bobs the node's local height on a sine wave while the player aims and moves. OnStart records the
 * rest height, and OnFrame advances the phase in _timer and writes only y, keeping the current x
 * and z.
 */
#include "game/player/weapon/HeadBob.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

namespace {
constexpr float TwoPi = 2.0f * Engine::Pi;

}  // namespace

void HeadBob::OnStart() {
  _playerBehaviour = PlayerBehaviour::instance;
  _startLocalPosition = GetNode().LocalPosition();
}

void HeadBob::OnFrame() {
  const PlayerBehaviour* player = _playerBehaviour.Get();
  const float dt = Engine::Time().gameDelta;
  if (!player || !player->IsAiming || dt == 0) return;

  const float h = InputController::HorizontalMovement;
  const float v = InputController::VerticalMovement;
  float height = _startLocalPosition.y;
  if (h == 0 && v == 0) {
    // Restarting the phase makes the next movement begin its wave from the rest height.
    _timer = 0;
  } else {
    const float wave = std::sin(_timer);  // the phase before this frame's advance
    _timer += _bobbingSpeed * dt;
    // One subtraction is enough while a frame advances less than a full turn, about 0.52 s at
    // speed 12.
    if (_timer > TwoPi) _timer -= TwoPi;
    // Added to the rest height, so offsets never accumulate: amount 0.1 and a 0.02 s frame give at
    // most 0.002.
    if (wave != 0)
      height += wave * _bobbingAmount * dt * Engine::Clamp(std::fabs(h) + std::fabs(v), 0.0f, 1.0f);
  }
  Engine::Node& node = GetNode();
  const Engine::Vector3 local = node.LocalPosition();
  node.SetLocalPosition(Engine::Vector3(local.x, height, local.z));
}

void HeadBob::VisitFields(Engine::FieldVisitor& v) {
  v("_bobbingSpeed", _bobbingSpeed);
  v("_bobbingAmount", _bobbingAmount);
  v("_timer", _timer);
  v("_startLocalPosition", _startLocalPosition);
  v("_playerBehaviour", _playerBehaviour);
}

}  // namespace Brakka
