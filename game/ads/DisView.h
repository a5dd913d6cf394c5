#pragma once
// One rewarded ad unit: loads an ad, offers it through a button once it has
// loaded, shows it, and loads the next one as soon as a show begins. A completed
// view hides the offer for the rest of the scene (the reward itself is the
// game's to grant; none is granted here).
//
// The end of a match goes through an ad on its way to the menu: it calls
// ShowAd(afterAd), and afterAd runs once the ad is over, whether it was watched,
// closed early, or could not be shown at all, so the way back never hangs on the
// service.
//
// Answers from the service that arrive after this object was removed (the menu
// loaded a location meanwhile) are dropped: the callbacks hold weak handles.
#include <functional>
#include <string>

#include "engine/ads/AdProvider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vessik::UI {
class BaseButton;
}

namespace Brakka {

class DisView : public Engine::Behaviour {
 public:
  /// Scene data: the button that offers the ad (its node is hidden after a completed view).
  Engine::Ref<Vessik::UI::BaseButton> _showAdButton;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOsAdUnitId = "Rewarded_iOS";
  /// The unit chosen at creation for this device.
  std::string _adUnitId;

  DisView() = default;
  DisView(const DisView& o)
      : Behaviour(o),
        _showAdButton(o._showAdButton),
        _androidAdUnitId(o._androidAdUnitId),
        _iOsAdUnitId(o._iOsAdUnitId) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    v("_showAdButton", _showAdButton);
    v("_androidAdUnitId", _androidAdUnitId);
    v("_iOsAdUnitId", _iOsAdUnitId);
  }

  void LoadAd();
  /// Asks the service to show the unit, then loads the next one at once.
  void ShowAd();
  /// As ShowAd; `afterAd` runs once when this show is over, however it ended,
  /// also when this object is gone by then (it is kept by the show's callbacks).
  void ShowAd(std::function<void()> afterAd);

  // The service's answers.
  void OnAdLoaded(const std::string& adUnitId);
  void OnAdFailedToLoad(const std::string& adUnitId, Engine::Ads::LoadError error, const std::string& message);
  void OnShowComplete(const std::string& adUnitId, Engine::Ads::ShowCompletion state);
  void OnShowFailure(const std::string& adUnitId, Engine::Ads::ShowError error, const std::string& message);

  /// Whether the offer button carries the show action.
  bool IsShowActionAdded() const { return _showActionAdded; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool _showActionAdded = false;
};

}  // namespace Brakka
