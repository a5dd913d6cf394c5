/*
 * Logs duplicate subscriptions by event name, outside the template code.
 */
#include "game/framework/Event.h"

#include "engine/core/Log.h"

namespace Vessik::Core {

void IEvent::ThrowSubscribeException() const {
  Engine::Log::Error("Event duplicate subscription detected: " + name);
}

}  // namespace Vessik::Core
