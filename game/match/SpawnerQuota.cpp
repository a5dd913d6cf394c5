/*
 * Compares the spawner's released count with its quota after each frame and switches the shared
 * node off when it is reached.
 */
#include "game/match/SpawnerQuota.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/match/enemySpawner.h"

void SpawnerQuota::OnAfterFrame() {
  const enemySpawner* spawner = GetNode().GetComponent<enemySpawner>();
  if (!spawner) {
    Engine::Log::Error("SpawnerQuota: '" + GetNode().name +
                       "' has no enemySpawner; put the quota on the spawner's own node.");
    // Disabling itself keeps the error from repeating every frame.
    SetEnabled(false);
    return;
  }
  if (spawner->Released() >= spawner->totalEmeny) GetNode().SetActive(false);
}
