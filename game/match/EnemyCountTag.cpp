/*
 * Replaces the whole list each frame, so pointers from earlier frames do not linger.
 */
#include "game/match/EnemyCountTag.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/match/otherManager.h"

void EnemyCountTag::OnFrame() { EnemyCount = GetNode().GetScene().FindAllWithTag(otherManager::CountTag); }
