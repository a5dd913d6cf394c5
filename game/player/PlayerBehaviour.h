#pragma once
// The player character of a match scene. The movement, combat and vehicle halves
// of this class arrive with the player subsystem; input already reads its state.
#include "engine/core/Behaviour.h"

namespace Brakka {

class PlayerBehaviour : public Engine::Behaviour {
 public:
  /// The player of the running scene; set when the player is created.
  static inline PlayerBehaviour* instance = nullptr;
  static PlayerBehaviour* GetInstance() { return instance; }

  bool IsAlive = true;
  /// Slot of the weapon selected, -1 for none.
  int CurrentWeaponIndex = -1;

 protected:
  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace Brakka
