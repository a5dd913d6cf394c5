#pragma once
// The touch panel that is on screen for the whole match: the look areas and the
// pause button. Shown when the scene has loaded and on resume; hidden on pause
// and when the match ends. While shown it writes the look deltas into the shared
// input every frame; when it hides it sets them to 0, so nothing it wrote keeps
// turning the view.
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/CanvasElement.h"

namespace Brakka {

class Touchpad;

class PermanentMobileInput : public Vessik::UI::CanvasElement {
 public:
  /// In priority order: the first pressed one drives the look.
  std::vector<Engine::Ref<Touchpad>> touchpads;

  /// The pause button.
  void OnPauseGameClick();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override { _writing = true; }
  void OnStartHiding() override;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnFrame() override;

 private:
  bool _writing = false;  // shown or showing, not hiding
};

}  // namespace Brakka
