#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

/// The sun: light from far away along its node's forward direction. The renderer
/// uses the first live one; with none, meshes get only the ambient light.
class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  /// Multiplies the colour; 1 is full daylight, 0 is off.
  float intensity = 1.0f;

  DirectionalLight() = default;
  DirectionalLight(const DirectionalLight& o) : Component(o), color(o.color), intensity(o.intensity) {}

  void VisitFields(FieldVisitor& v) override {
    v("color", color);
    v("intensity", intensity);
  }
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int slot_ = -1;
};

}  // namespace Engine
