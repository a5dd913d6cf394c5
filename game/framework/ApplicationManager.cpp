/*
 * Forwards scene, focus and pause notices to the game's events from a node that outlives scene
 * changes. OnCreate registers two listeners and OnDestroy removes them by their tokens; focus
 * changes are funnelled into the pause handler.
 */
#include "game/framework/ApplicationManager.h"

#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace Vessik::Core {

void ApplicationManager::OnCreate() {
  GetNode().MakePersistent();
  Engine::World& world = GetWorld();
  sceneToken_ = world.Scenes().AddSceneLoadedListener([this](Engine::Scene&) { OnSceneLoaded(); });
  noticeToken_ = world.Notices().AddListener([this](Engine::AppNotice n) {
    switch (n) {
      case Engine::AppNotice::FocusLost: OnApplicationFocus(false); break;
      case Engine::AppNotice::FocusGained: OnApplicationFocus(true); break;
      case Engine::AppNotice::Paused: OnApplicationPause(true); break;
      case Engine::AppNotice::Resumed: OnApplicationPause(false); break;
    }
  });
}

void ApplicationManager::OnDestroy() {
  // Both listeners capture `this`, so they must be gone before the object is.
  GetWorld().Scenes().RemoveSceneLoadedListener(sceneToken_);
  GetWorld().Notices().RemoveListener(noticeToken_);
}

void ApplicationManager::OnSceneLoaded() { Events::SceneLoaded.Call(); }

// Losing focus counts as pausing. No earlier state is kept, so a focus loss followed by a pause
// notice raises ApplicationPaused twice.
void ApplicationManager::OnApplicationFocus(bool hasFocus) { OnApplicationPause(!hasFocus); }

void ApplicationManager::OnApplicationPause(bool paused) {
  if (isNeedToChangeTimeScale) Engine::Time().timeScale = paused ? 0.0f : 1.0f;
  if (paused) Events::ApplicationPaused.Call();
  else Events::ApplicationResumed.Call();
}

void ApplicationManagerLoader::Initialise() {
  Engine::World::Current().ActiveScene().CreateNode("ApplicationManager").AddComponent<ApplicationManager>();
}

}  // namespace Vessik::Core
