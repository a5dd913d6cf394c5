#pragma once
// A crate the player can walk into; it only notes the visit in the log ("Player Enter").
#include "engine/core/Behaviour.h"

namespace Brakka {

class LootBox : public Engine::Behaviour {
 protected:
  void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Brakka
