/*
 * Defined here because setting the alpha needs Text's full definition.
 */
#include "game/framework/CustomExtensions.h"

#include "engine/ui/Text.h"

namespace Vessik::Core {

void CustomExtensions::SetFade(Engine::Text& text, float value) { text.color.a = value; }

}  // namespace Vessik::Core
