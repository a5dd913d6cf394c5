/*
 * Sets the fill of the health bar from the player's health on each health event, on top of the
 * visibility handling inherited from HudIndicator.
 */
#include "game/ui/hud/PlayerHP.h"

#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;

void PlayerHP::VisitFields(Engine::FieldVisitor& v) {
  HudIndicator::VisitFields(v);
  v("healthBar", healthBar);
}

void PlayerHP::Subscribe() {
  // The base call adds the show and hide listeners; without it the bar would follow health but not
  // pauses or death.
  HudIndicator::Subscribe();
  Events::PlayerChangedHP += Event<>::Listener::Of<&PlayerHP::OnPlayerChangedHP>(this);
}

void PlayerHP::Unsubscribe() {
  HudIndicator::Unsubscribe();
  Events::PlayerChangedHP -= Event<>::Listener::Of<&PlayerHP::OnPlayerChangedHP>(this);
}

void PlayerHP::OnPlayerChangedHP() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  Engine::Image* bar = healthBar.Get();
  if (!player || !bar) return;
  bar->fillAmount = player->hp / PlayerBehaviour::MaxHP;
}

}  // namespace Brakka::UI
