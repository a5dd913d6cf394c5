/*
 * Keeps one index into the location list and redraws the text, name and picture from it whenever
 * the screen opens or the player steps. Play sends that entry's scene index to the loading screen,
 * and back asks for the weapon choice; both then hide this screen. With an empty list, stepping
 * and play do nothing, but back still works.
 */
#include "game/ui/menu/LocationChoose.h"

#include "game/framework/Events.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Vessik::UI::CanvasElement;

void LocationChoose::VisitFields(Engine::FieldVisitor& v) {
  MenuScreen::VisitFields(v);
  v("locationInfoText", locationInfoText);
  v("locationNameText", locationNameText);
  v("locationImage", locationImage);
  v("locationIndex", locationIndex);
}

void LocationChoose::Subscribe() {
  Events::RequestMenuLocation += Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void LocationChoose::Unsubscribe() {
  Events::RequestMenuLocation -= Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void LocationChoose::OnStartShowing() {
  MenuScreen::OnStartShowing();
  UpdateLocationInfo();
}

void LocationChoose::UpdateLocationInfo() {
  if (locations.empty()) return;
  const int count = static_cast<int>(locations.size());
  // Brings an index from outside the list back into it, negative ones too: with 3 locations, -1
  // gives (-1 + 3) % 3 = 2, and 4 gives 1.
  locationIndex = ((locationIndex % count) + count) % count;
  const LocationInfo& l = locations[static_cast<size_t>(locationIndex)];
  if (auto* t = locationInfoText.Get()) t->text = l.info;
  if (auto* t = locationNameText.Get()) t->text = l.name;
  if (auto* i = locationImage.Get()) {
    i->sprite = l.image;
    i->color = l.imageColor;
  }
}

void LocationChoose::OnNext() {
  if (locations.empty()) return;
  locationIndex = (locationIndex + 1) % static_cast<int>(locations.size());
  UpdateLocationInfo();
  Events::MenuClickSound.Call();
}

void LocationChoose::OnPrevious() {
  if (locations.empty()) return;
  locationIndex = locationIndex == 0 ? static_cast<int>(locations.size()) - 1 : locationIndex - 1;
  UpdateLocationInfo();
  Events::MenuClickSound.Call();
}

void LocationChoose::OnPlay() {
  if (locations.empty()) return;
  Events::MenuClickSound.Call();
  // Uses the index unwrapped, relying on UpdateLocationInfo having put it in range when the screen
  // opened.
  Events::RequestMenuDownloading.Call(locations[static_cast<size_t>(locationIndex)].sceneIndex);
  Hide();
}

void LocationChoose::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenuWeapon.Call();
  Hide();
}

void LocationChoose::OnKeys() {
  // Each branch returns, so back wins over play, and play over a step, when keys fall in the same
  // frame.
  if (BackPressed()) return OnBack();
  if (ConfirmPressed()) return OnPlay();
  if (const int step = StepPressed(); step > 0) OnNext();
  else if (step < 0) OnPrevious();
}

}  // namespace Brakka::UI::Menu
