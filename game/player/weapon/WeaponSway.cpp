/*
 * Shifts the node against the look input while the player aims and puts it back when aiming ends.
 * Both cases work from the rest position recorded in OnStart, and onceSet keeps the return to a
 * single write.
 */
#include "game/player/weapon/WeaponSway.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void WeaponSway::OnStart() {
  _playerBehaviour = PlayerBehaviour::instance;
  _initialPosition = GetNode().LocalPosition();
}

void WeaponSway::OnAfterFrame() {
  const PlayerBehaviour* player = _playerBehaviour.Get();
  if (!player) return;
  Engine::Node& node = GetNode();
  if (player->IsAiming) {
    onceSet = false;
    // The minus sign makes the node trail the look: input 4 gives -0.02, while input 10 gives
    // -0.05, held to -0.03.
    const float x = Engine::Clamp(-InputController::HorizontalRotation * _amount, -_maxAmount, _maxAmount);
    const float y = Engine::Clamp(-InputController::VerticalRotation * _amount, -_maxAmount, _maxAmount);
    const Engine::Vector3 target = _initialPosition + Engine::Vector3(x, y, 0);
    const float dt = Engine::Time().gameDelta;
    // SmoothDamp updates _currentVelocity in place, so it must persist between frames for the
    // motion to stay smooth.
    node.SetLocalPosition(
        Engine::Vector3::SmoothDamp(node.LocalPosition(), target, _currentVelocity, dt * _smooth, dt));
  } else if (!onceSet) {
    // It starts false, so the first frame without aiming also writes the rest position.
    onceSet = true;
    node.SetLocalPosition(_initialPosition);
  }
}

void WeaponSway::VisitFields(Engine::FieldVisitor& v) {
  v("_amount", _amount);
  v("_maxAmount", _maxAmount);
  v("_smooth", _smooth);
  v("onceSet", onceSet);
  v("_initialPosition", _initialPosition);
  v("_currentVelocity", _currentVelocity);
  v("_playerBehaviour", _playerBehaviour);
}

}  // namespace Brakka
