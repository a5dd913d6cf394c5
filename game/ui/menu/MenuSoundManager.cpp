/*
 * Listens for MenuClickSound from OnCreate until OnDestroy, so screens can ask for a click without
 * knowing the audio source; without a source the event passes silently.
 */
#include "game/ui/menu/MenuSoundManager.h"

#include "game/framework/Events.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;

void MenuSoundManager::OnCreate() {
  Events::MenuClickSound += Event<>::Listener::Of<&MenuSoundManager::OnMenuClickSound>(this);
}

void MenuSoundManager::OnDestroy() {
  Events::MenuClickSound -= Event<>::Listener::Of<&MenuSoundManager::OnMenuClickSound>(this);
}

void MenuSoundManager::OnMenuClickSound() {
  if (auto* s = clickSource.Get()) s->Play();
}

}  // namespace Brakka::UI::Menu
