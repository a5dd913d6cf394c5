/*
 * Shows a flash of light that fades linearly after Trigger. Trigger stamps the game time,
 * Brightness turns the time since then into a value from 1 down to 0, and OnFrame uses it to draw
 * two additive glows and, with a positive range, a point light.
 */
#include "engine/fx/LightFlash.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace Engine {

void LightFlash::Validate() {
  // Brightness divides by duration, so it must stay above zero.
  duration = std::max(duration, 0.01f);
  size = std::max(size, 0.0f);
  range = std::max(range, 0.0f);
  intensity = std::max(intensity, 0.0f);
}

void LightFlash::Trigger() {
  startTime_ = GetWorld().Time().gameTime;
  ++shots_;
}

float LightFlash::Brightness() const {
  if (startTime_ < 0) return 0;
  const float t = float(GetWorld().Time().gameTime - startTime_) / duration;
  return t >= 1 ? 0.0f : 1.0f - t;
}

void LightFlash::OnFrame() {
  const float b = Brightness();
  if (b <= 0) {
    // Back to the idle mark: Brightness then returns early until the next Trigger.
    startTime_ = -1;
    return;
  }
  Renderer* r = GetWorld().FindModule<Renderer>();
  if (!r || !r->IsDrawing()) return;
  const Vector3 at = GetNode().Position();
  // Two glows: a wide soft one and a hot core, turned anew each shot.
  const float turn = float((shots_ * 137u) % 360u);
  r->WorldLines().Billboard(at, {size * (0.6f + 0.4f * b), size * (0.6f + 0.4f * b)}, color.WithAlpha(b),
                            TextureHandle::SoftDot(), turn, BlendMode::Additive);
  r->WorldLines().Billboard(at, {size * 0.35f, size * 0.35f}, Color{1, 1, 0.9f, b}, TextureHandle::SoftDot(), 0,
                            BlendMode::Additive);
  if (range > 0)
    r->AddPointLight(at, {color.r * intensity * b, color.g * intensity * b, color.b * intensity * b, 1}, range);
}

}  // namespace Engine
