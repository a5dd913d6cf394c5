/*
 * Logs a line when the player enters the trigger and changes nothing else.
 */
#include "game/match/LootBox.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

namespace Brakka {

void LootBox::OnTriggerEnter(Engine::Collider& other) {
  if (other.GetNode().tag == "Player") Engine::Log::Info("Player Enter");
}

}  // namespace Brakka
