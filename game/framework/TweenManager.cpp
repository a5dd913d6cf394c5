/*
 * Configures the tween system and links it to the application's pause and resume events. The
 * subscriptions are never removed, so they bind to a static object instead of a scene's.
 */
#include "game/framework/TweenManager.h"

#include "engine/tween/Tweens.h"
#include "game/framework/Events.h"

namespace Vessik::Core {
namespace {
TweenManager g_manager;  // the listener object the catalogue events bind to
bool g_subscribed = false;
}  // namespace

void TweenManager::Initialise() {
  // Subscribing again would log a duplicate and run each handler twice; the settings below are
  // applied on every call.
  if (!g_subscribed) {
    g_subscribed = true;
    Events::ApplicationResumed += Event<>::Listener::Of<&TweenManager::OnApplicationResumed>(&g_manager);
    Events::ApplicationPaused += Event<>::Listener::Of<&TweenManager::OnApplicationPaused>(&g_manager);
  }
  Engine::TweenSettings settings;
  settings.tweenCapacity = 500;
  settings.sequenceCapacity = 100;
  settings.defaultEase = Engine::Ease::Linear;
  settings.defaultUpdate = Engine::TweenUpdate::GameTime;
  Engine::Tweens::Configure(settings);
}

void TweenManager::OnApplicationPaused() { Engine::Tweens::PauseAll(); }
void TweenManager::OnApplicationResumed() { Engine::Tweens::PlayAll(); }

}  // namespace Vessik::Core
