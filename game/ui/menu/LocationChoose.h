#pragma once
// The menu's location choice: steps through the locations (wrapping at both
// ends), shows each one's picture and description, and on play asks the loading
// screen for the chosen location's scene. Opens on RequestMenuLocation.
// Keys: Left/Right (A/D) step, Enter or Space plays, Escape or Backspace goes back.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/LocationInfo.h"
#include "game/ui/menu/MenuScreen.h"

namespace Brakka::UI::Menu {

class LocationChoose : public MenuScreen {
 public:
  Engine::Ref<Engine::Text> locationInfoText;
  /// Optional: the location's name, as a heading.
  Engine::Ref<Engine::Text> locationNameText;
  Engine::Ref<Engine::Image> locationImage;
  std::vector<LocationInfo> locations;
  /// Kept while the menu scene lives; 0 when it loads.
  int locationIndex = 0;

  LocationChoose() = default;
  LocationChoose(const LocationChoose& o)
      : MenuScreen(o),
        locationInfoText(o.locationInfoText),
        locationNameText(o.locationNameText),
        locationImage(o.locationImage),
        locations(o.locations) {}

  void VisitFields(Engine::FieldVisitor& v) override;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void UpdateLocationInfo();
  void OnNext();
  void OnPrevious();
  void OnPlay();
  void OnBack();

 protected:
  void OnKeys() override;
};

}  // namespace Brakka::UI::Menu
