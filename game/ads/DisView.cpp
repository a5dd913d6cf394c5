/*
 * Runs a load, offer and show cycle against the advertising module, which answers through
 * callbacks. OnCreate picks the unit id and asks for the first load; a loaded report for that unit
 * puts ShowAd on the button, and ShowAd asks for the show and then for the next load. The id must
 * be set before LoadAd, because requests are made with it and the loaded and completed reports are
 * compared with it.
 */
#include "game/ads/DisView.h"

#include <memory>

#include "engine/ads/Advertising.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/framework/BaseButton.h"

namespace Brakka {

using namespace Engine::Ads;

void DisView::OnCreate() {
  _adUnitId = RunningOnIPhone() ? _iOsAdUnitId : _androidAdUnitId;
  LoadAd();
}

void DisView::OnDestroy() {
  // The click list and the flag are reset together, so that they agree: a later load report would
  // add the action anew.
  if (Vessik::UI::BaseButton* b = _showAdButton.Get()) b->onClick.Clear();
  _showActionAdded = false;
}

void DisView::LoadAd() {
  Engine::Log::Info("Loading Ad: " + _adUnitId);
  Engine::Ref<DisView> self(this);
  LoadCallbacks callbacks;
  callbacks.loaded = [self](const std::string& id) {
    if (DisView* d = self.Get()) d->OnAdLoaded(id);
  };
  callbacks.failed = [self](const std::string& id, LoadError e, const std::string& message) {
    if (DisView* d = self.Get()) d->OnAdFailedToLoad(id, e, message);
  };
  GetWorld().GetModule<Advertising>().Load(_adUnitId, std::move(callbacks));
}

void DisView::OnAdLoaded(const std::string& adUnitId) {
  Engine::Log::Info("Ad Loaded: " + adUnitId);
  // Every show starts the next load, so load reports keep coming: one show
  // action on the button is enough, or one click would ask for several ads.
  if (adUnitId != _adUnitId || _showActionAdded) return;
  Vessik::UI::BaseButton* button = _showAdButton.Get();
  // Without a button the flag stays false, so the next matching load report tries again.
  if (!button) return;
  Engine::Ref<DisView> self(this);
  button->onClick.Add([self] {
    if (DisView* d = self.Get()) d->ShowAd();
  });
  _showActionAdded = true;
}

void DisView::OnAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) {
  Engine::Log::Warning("Error loading Ad Unit " + adUnitId + ": " + ErrorName(error) + " - " + message);
}

void DisView::ShowAd() { ShowAd(nullptr); }

void DisView::ShowAd(std::function<void()> afterAd) {
  // Shared by both endings of this show, so that afterAd runs once.
  auto after = std::make_shared<std::function<void()>>(std::move(afterAd));
  auto runAfter = [after] {
    // The function is moved out and the shared slot emptied before the call, so a second ending,
    // even one raised from inside f, finds nothing to run.
    std::function<void()> f = std::move(*after);
    *after = nullptr;
    if (f) f();
  };
  Engine::Ref<DisView> self(this);
  ShowCallbacks callbacks;
  callbacks.completed = [self, runAfter](const std::string& id, ShowCompletion state) {
    if (DisView* d = self.Get()) d->OnShowComplete(id, state);
    runAfter();
  };
  callbacks.failed = [self, runAfter](const std::string& id, ShowError e, const std::string& message) {
    if (DisView* d = self.Get()) d->OnShowFailure(id, e, message);
    runAfter();
  };
  GetWorld().GetModule<Advertising>().Show(_adUnitId, std::move(callbacks));
  LoadAd();
}

void DisView::OnShowComplete(const std::string& adUnitId, ShowCompletion state) {
  if (adUnitId != _adUnitId || state != ShowCompletion::Completed) return;
  Engine::Log::Info("Rewarded ad completed: " + adUnitId);
  // Only the node is switched off. The flag stays set, so the load reports that follow return
  // early and do not bring the button back.
  if (Vessik::UI::BaseButton* b = _showAdButton.Get()) b->GetNode().SetActive(false);
  LoadAd();
}

void DisView::OnShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) {
  Engine::Log::Warning("Error showing Ad Unit " + adUnitId + ": " + ErrorName(error) + " - " + message);
}

}  // namespace Brakka
