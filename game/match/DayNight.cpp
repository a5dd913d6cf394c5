/*
 * Steps the sun's pitch once a frame unless game time stands still.
 */
#include "game/match/DayNight.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

void DayNight::OnFrame() {
  if (GetWorld().Time().gameDelta <= 0) return;
  GetNode().RotateLocal({Speed / 60, 0, 0});
}
