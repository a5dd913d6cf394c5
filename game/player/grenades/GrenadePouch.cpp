#include "game/player/grenades/GrenadePouch.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

namespace Brakka {

bool GrenadePouch::TakeOne() {
  if (Count <= 0) return false;
  --Count;
  return true;
}

void GrenadePouch::Validate() { Count = std::max(0, Count); }

void GrenadePickUp::OnTriggerEnter(Engine::Collider& other) {
  GrenadePouch* pouch = other.GetNode().GetComponent<GrenadePouch>();
  if (!pouch || amount <= 0) return;
  pouch->Count += amount;
  amount = 0;  // a second touch in the same step adds nothing
  GetNode().Remove();
}

}  // namespace Brakka
