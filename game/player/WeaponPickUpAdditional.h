#pragma once
// The ground look of a pick-up weapon: beside a WeaponPickUp, it runs the
// weapon node's own animator (a slow turn, say) and shows the weapon at double
// size while it lies on the ground, and stops both when it is picked up.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
}

namespace Brakka {

class WeaponPickUp;

class WeaponPickUpAdditional : public Engine::Behaviour {
 public:
  /// Local scale while on the ground, and in the hand.
  static constexpr float GroundScale = 2;
  static constexpr float HandScale = 1;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  /// Needs the WeaponPickUp on the same node (added before this).
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnPickedUp();
  void OnDropped();

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<WeaponPickUp> pickUp_;
};

}  // namespace Brakka
