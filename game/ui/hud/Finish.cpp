/*
 * Shows the screen when the match finishes and leaves the load events to the base class's helpers,
 * called in matching pairs.
 */
#include "game/ui/hud/Finish.h"

#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void Finish::Subscribe() {
  Events::GameFinished += Listener::Of<&Finish::Show>(this);
  SubscribeLoads();
}

void Finish::Unsubscribe() {
  Events::GameFinished -= Listener::Of<&Finish::Show>(this);
  UnsubscribeLoads();
}

}  // namespace Brakka::UI
