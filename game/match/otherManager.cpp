/*
 * Counts the tagged nodes each frame, shows the number and asks once for the match to finish when
 * it reaches zero. The request is held back until the armDelay routine sets fill, so a count that
 * is low at the start does not end the match.
 */
#include "game/match/otherManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/match/MatchEnd.h"

void otherManager::OnStart() {
  fill = false;
  shown_ = false;
  asked_ = false;
  StartRoutine(iii());
}

Engine::Routine otherManager::iii() {
  co_await Engine::WaitSeconds{armDelay};
  fill = true;
}

void otherManager::OnFrame() {
  Engine::Scene& scene = GetNode().GetScene();
  // For example, with RemainingAtWin at 1, five tagged nodes give 4.
  EnemyCount = scene.CountWithTag(CountTag) - RemainingAtWin;
  if (Engine::Text* text = EnemyCountText.Get())
    if (!shown_ || shownCount_ != EnemyCount) {
      // Rewritten only on a change; shown_ forces the first write, when shownCount_ holds nothing
      // useful yet.
      text->text = std::to_string(EnemyCount);
      shownCount_ = EnemyCount;
      shown_ = true;
    }
  // At or below: two deaths in one frame must not step over the winning count.
  if (fill && EnemyCount <= 0 && !asked_) {
    asked_ = true;
    MatchEnd::RequestFinish(scene, "otherManager");
  }
}

void otherManager::Validate() {
  if (armDelay >= 0) return;
  Engine::Log::Warning("otherManager: armDelay " + std::to_string(armDelay) + " is negative; using 0.");
  armDelay = 0;
}

void otherManager::VisitFields(Engine::FieldVisitor& v) {
  v("EnemyCountText", EnemyCountText);
  v("EnemyCount", EnemyCount);
  v("fill", fill);
  v("armDelay", armDelay);
}
