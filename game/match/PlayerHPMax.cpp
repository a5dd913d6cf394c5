/*
 * Watches one player each frame and asks once for the match to finish when that player is dead.
 */
#include "game/match/PlayerHPMax.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/match/MatchEnd.h"
#include "game/player/PlayerBehaviour.h"

void PlayerHPMax::OnStart() {
  if (!playerBehaviour) playerBehaviour = Brakka::PlayerBehaviour::instance;
  if (!playerBehaviour) Engine::Log::Error("PlayerHPMax: no player in the scene; a death cannot end the match.");
}

void PlayerHPMax::OnFrame() {
  const Brakka::PlayerBehaviour* p = playerBehaviour.Get();
  if (!p || p->IsAlive || asked_) return;
  // Latched before the request, so a scene without a GameManager logs its error once, not every
  // frame.
  asked_ = true;
  MatchEnd::RequestFinish(GetNode().GetScene(), "PlayerHPMax");
}
