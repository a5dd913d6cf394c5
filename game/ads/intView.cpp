/*
 * Picks the game id by platform and initializes the advertising module with it unless its provider
 * already is initialized.
 */
#include "game/ads/intView.h"

#include "engine/ads/Advertising.h"
#include "engine/core/World.h"

namespace Brakka {

void intView::OnCreate() {
  _gameId = Engine::Ads::RunningOnIPhone() ? _iOsGameId : _androidGameId;
  Engine::Ads::Advertising& ads = GetWorld().GetModule<Engine::Ads::Advertising>();
  if (!ads.Provider().IsInitialized()) ads.Initialize(_gameId, false);
}

}  // namespace Brakka
