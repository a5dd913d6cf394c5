/*
 * Expands the catalogue macro into an array of event addresses for uniform access.
 */
#include "game/framework/Events.h"

namespace Vessik::Core {

std::array<IEvent*, Events::Count> Events::All() {
#define VESSIK_CORE_EVENT_ADDRESS(name, ...) &name,
  return {VESSIK_CORE_EVENTS(VESSIK_CORE_EVENT_ADDRESS)};
#undef VESSIK_CORE_EVENT_ADDRESS
}

}  // namespace Vessik::Core
