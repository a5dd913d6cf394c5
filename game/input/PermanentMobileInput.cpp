/*
 * Shows and hides a touch panel on match events and, while it is up, copies the first pressed look
 * pad's values into the shared InputController each frame. The overrides for showing and hiding
 * flip _writing, which gates OnFrame. The pause button only raises a request; the panel hides when
 * GamePaused arrives.
 */
#include "game/input/PermanentMobileInput.h"

#include "game/framework/Events.h"
#include "game/input/InputController.h"
#include "game/input/Touchpad.h"

namespace Brakka {

using Vessik::Core::Events;
using Vessik::UI::CanvasElement;
using Listener = Vessik::Core::Event<>::Listener;

void PermanentMobileInput::Subscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded += Listener::Of<&CanvasElement::Show>(self);
  Events::GamePaused += Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed += Listener::Of<&CanvasElement::Show>(self);
  Events::GameFinished += Listener::Of<&CanvasElement::Hide>(self);
}

// Must mirror Subscribe entry by entry, with the same CanvasElement pointer and methods.
void PermanentMobileInput::Unsubscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded -= Listener::Of<&CanvasElement::Show>(self);
  Events::GamePaused -= Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed -= Listener::Of<&CanvasElement::Show>(self);
  Events::GameFinished -= Listener::Of<&CanvasElement::Hide>(self);
}

void PermanentMobileInput::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  for (auto& pad : touchpads) v("touchpads", pad);
}

void PermanentMobileInput::OnPauseGameClick() { Events::GamePauseRequested.Call(); }

void PermanentMobileInput::OnStartHiding() {
  // Cleared along with the deltas, or the next OnFrame could write a held pad's values again.
  _writing = false;
  InputController::VerticalRotation = 0;
  InputController::HorizontalRotation = 0;
}

void PermanentMobileInput::OnFrame() {
  if (!_writing) return;
  // Zeroed first so that the view stops turning once no pad is pressed.
  InputController::VerticalRotation = 0;
  InputController::HorizontalRotation = 0;
  for (auto& ref : touchpads) {
    Touchpad* pad = ref.Get();
    if (!pad || !pad->IsPressed()) continue;
    InputController::VerticalRotation = pad->VerticalValue();
    InputController::HorizontalRotation = pad->HorizontalValue();
    return;
  }
}

}  // namespace Brakka
