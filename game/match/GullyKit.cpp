#include "game/match/GullyKit.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void GullyKit::OnTriggerEnter(Engine::Collider& other) {
  Engine::Node& n = other.GetNode();
  if (n.tag != "Player" || isHealthed) return;
  if (!player) player = n.GetComponent<PlayerBehaviour>();
  isHealthed = true;
  GetNode().Remove();
}

void GullyKit::OnFrame() {
  if (!isHealthed) return;
  if (PlayerBehaviour* p = player.Get(); p && p->IsAlive) p->AddDeltaHP(Health);
  // The pack is gone at the end of this frame; it heals once.
  isHealthed = false;
}

void GullyKit::VisitFields(Engine::FieldVisitor& v) {
  v("isHealthed", isHealthed);
  v("player", player);
}

}  // namespace Brakka
