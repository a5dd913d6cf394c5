#pragma once
// A component's listed fields as one line of text ("fov=80 VisionPosition=Eye
// ..."), for debug logs: what a scene set on an object, read through the same
// field list that spawning uses. Handles show the name of the node they point
// at (or "none"). Costs a string per field: for switched-on debug output only.
#include <string>

namespace Engine {
class Component;
}

namespace Vessik::Core {

std::string FieldDump(Engine::Component& component);

}  // namespace Vessik::Core
