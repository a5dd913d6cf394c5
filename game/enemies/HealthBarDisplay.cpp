/*
 * Shows an enemy's health and facing on its bar: hp 25 of FullHealth 100 gives a quarter fill.
 */
#include "game/enemies/HealthBarDisplay.h"

#include "engine/core/Node.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "game/framework/CustomExtensions.h"

namespace Brakka::HealthBarDisplay {

void ShowHealth(Engine::Image& fill, float hp) { fill.fillAmount = Engine::Clamp01(hp / FullHealth); }

// LookAt may also tilt the holder toward a higher or lower target; the second step strips that
// tilt.
void FaceYawOnly(Engine::Node& holder, Engine::Vector3 target) {
  holder.LookAt(target, Engine::Vector3::Up());
  Vessik::Core::CustomExtensions::AnulateRotationExceptY(holder);
}

}  // namespace Brakka::HealthBarDisplay
