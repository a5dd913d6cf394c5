#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

/// A burst of light at its node (a muzzle flash): for `duration` seconds of game
/// time after Trigger, a bright additive glow facing the camera and a point light
/// that brightens what stands within `range` metres, both fading out. Headless it
/// only keeps time. A copy starts dark.
class LightFlash : public Behaviour {
 public:
  Color color{1.0f, 0.78f, 0.42f, 1.0f};
  /// Seconds, at least 0.01.
  float duration = 0.06f;
  /// Metres across of the glow at its brightest.
  float size = 0.55f;
  /// Metres the light reaches; 0 is a glow without light.
  float range = 6.0f;
  /// Multiplies the light's colour.
  float intensity = 2.5f;

  LightFlash() = default;
  LightFlash(const LightFlash& o)
      : Behaviour(o), color(o.color), duration(o.duration), size(o.size), range(o.range), intensity(o.intensity) {}

  /// Starts the flash again from full brightness.
  void Trigger();
  /// 1 just after Trigger, falling to 0 at `duration`; 0 when dark.
  float Brightness() const;

  void VisitFields(FieldVisitor& v) override {
    v("color", color);
    v("duration", duration);
    v("size", size);
    v("range", range);
    v("intensity", intensity);
  }
  void Validate() override;

 protected:
  void OnFrame() override;

 private:
  double startTime_ = -1;  // game time of the last Trigger; -1 dark
  unsigned shots_ = 0;     // turns each flash's glow a different way
};

}  // namespace Engine
