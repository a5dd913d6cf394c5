/*
 * Keeps an enabled light in the Renderer's light list and raises a negative intensity to 0 with a
 * warning; OnDisable does nothing if the world has no Renderer.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace Engine {

void DirectionalLight::Validate() {
  if (intensity < 0) {
    Log::Warning("DirectionalLight: '" + GetNode().name + "' has a negative intensity; using 0.");
    intensity = 0;
  }
}

void DirectionalLight::OnEnable() {
  Renderer& r = GetWorld().GetModule<Renderer>();
  r.Join(r.lights_, *this);
}

void DirectionalLight::OnDisable() {
  if (Renderer* r = GetWorld().FindModule<Renderer>()) r->Leave(r->lights_, *this);
}

}  // namespace Engine
