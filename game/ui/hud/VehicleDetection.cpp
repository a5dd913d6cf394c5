/*
 * Switches the get-in and get-out buttons as the player finds, enters and leaves vehicles, and
 * turns a click on either into one request. The screen itself shows when the scene has loaded and
 * hides when the game finishes; it does not listen for pauses. The buttons change on the vehicle
 * events, not on the click, so a click alone leaves them as they were.
 */
#include "game/ui/hud/VehicleDetection.h"

#include "engine/core/Node.h"
#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

namespace {
// An empty handle is skipped, so a scene may leave out either button or the backpack.
void SetShown(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (Engine::Node* n = node.Get()) n->SetActive(shown);
}
}  // namespace

void VehicleDetection::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  v("getInVehichleUI", getInVehichleUI);
  v("getOutVehicleUI", getOutVehicleUI);
  v("BAG", BAG);
}

void VehicleDetection::Subscribe() {
  Events::SceneLoaded += Listener::Of<&VehicleDetection::Show>(this);
  Events::GameFinished += Listener::Of<&VehicleDetection::Hide>(this);
  Events::PlayerDetectVehicle += Listener::Of<&VehicleDetection::OnPlayerDetectVehicle>(this);
  Events::PlayerUndetectVehicle += Listener::Of<&VehicleDetection::OnPlayerUndetectVehicle>(this);
  Events::PlayerGetInVehicle += Listener::Of<&VehicleDetection::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle += Listener::Of<&VehicleDetection::OnPlayerGetOutVehicle>(this);
}

void VehicleDetection::Unsubscribe() {
  Events::SceneLoaded -= Listener::Of<&VehicleDetection::Show>(this);
  Events::GameFinished -= Listener::Of<&VehicleDetection::Hide>(this);
  Events::PlayerDetectVehicle -= Listener::Of<&VehicleDetection::OnPlayerDetectVehicle>(this);
  Events::PlayerUndetectVehicle -= Listener::Of<&VehicleDetection::OnPlayerUndetectVehicle>(this);
  Events::PlayerGetInVehicle -= Listener::Of<&VehicleDetection::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle -= Listener::Of<&VehicleDetection::OnPlayerGetOutVehicle>(this);
}

// Both buttons start hidden, whatever state the scene saved them in, and wait for the next vehicle
// event.
void VehicleDetection::OnStartShowing() {
  SetShown(getInVehichleUI, false);
  SetShown(getOutVehicleUI, false);
}

void VehicleDetection::OnPlayerDetectVehicle() { SetShown(getInVehichleUI, true); }
void VehicleDetection::OnPlayerUndetectVehicle() { SetShown(getInVehichleUI, false); }
// Hides the get-in button itself rather than relying on an undetect event to arrive on entry.
void VehicleDetection::OnPlayerGetInVehicle() {
  SetShown(getInVehichleUI, false);
  SetShown(getOutVehicleUI, true);
}
// The get-in button is not brought back here; that takes a new detect event.
void VehicleDetection::OnPlayerGetOutVehicle() { SetShown(getOutVehicleUI, false); }

void VehicleDetection::OnUseVehicleClick(int type) {
  // The first test matters because calling an empty std::function throws. With the backpack
  // collected, type 0 hides it and type 1 shows it; another type, such as 2, leaves it alone but
  // still raises the request below.
  if (isBagCollected && isBagCollected() && (type == 0 || type == 1)) SetShown(BAG, type == 1);
  Events::UseVehicleRequested.Call();
}

}  // namespace Brakka::UI
