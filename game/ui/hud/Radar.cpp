/*
 * Keeps the list of registered objects and, each frame, moves their icons to match where the
 * objects lie around the player. PlaceIcons reads the player's position and yaw once, then hands
 * each object's result from IconPosition back to that object.
 */
#include "game/ui/hud/Radar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerBehaviour.h"
#include "game/ui/hud/RadarableObject.h"

namespace Brakka::UI {

void Radar::VisitFields(Engine::FieldVisitor& v) {
  HudIndicator::VisitFields(v);
  v("radarImg", radarImg);
  v("radarRadius", radarRadius);
  v("player", player);
}

void Radar::Validate() {
  // Written as a negated comparison so that NaN, which fails every comparison, is also replaced by
  // 1.
  if (!(radarRadius >= 1)) {
    Engine::Log::Error("Radar: radarRadius must be at least 1 m; set to 1.");
    radarRadius = 1;
  }
}

void Radar::OnCreate() {
  instance = this;
  if (const Engine::Image* img = radarImg.Get())
    if (const auto* rect = img->GetNode().GetComponent<Engine::RectTransform>())
      _radarImageHalfHeight = rect->Size().y * 0.5f;
}

void Radar::OnStart() {
  if (!player && PlayerBehaviour::instance) player = &PlayerBehaviour::instance->GetNode();
}

void Radar::OnDestroy() {
  HudIndicator::OnDestroy();
  // A radar made later may already have taken over instance, and that one must stay registered.
  if (instance == this) instance = nullptr;
}

void Radar::AddRadarableObject(RadarableObject* obj) {
  if (obj) _radarableObjects.emplace_back(obj);
}

void Radar::RemoveRadarableObject(RadarableObject* obj) {
  // Removes every entry for obj, so an object added twice is gone after one call.
  std::erase_if(_radarableObjects, [obj](const Engine::Ref<RadarableObject>& r) { return !r || r.Get() == obj; });
}

int Radar::RadarableObjectCount() {
  std::erase_if(_radarableObjects, [](const Engine::Ref<RadarableObject>& r) { return !r; });
  return static_cast<int>(_radarableObjects.size());
}

Engine::Vector3 Radar::IconPosition(Engine::Vector3 p, float playerYaw, Engine::Vector3 q, float iconHalfHeight) const {
  const float dist = (q - p).Magnitude();
  const float dx = q.x - p.x, dz = q.z - p.z;
  // Leaves room for the icon, so its outer edge touches the rim instead of its centre. With a disc
  // of half height 100, an icon of 10 and a radarRadius of 50, maxR is 90: an object 25 m away
  // sits at 45, one 80 m away at 90.
  const float maxR = _radarImageHalfHeight - iconHalfHeight;
  const float r = dist > radarRadius ? maxR : dist * (maxR / radarRadius);
  // Subtracting 270 together with the signs below makes x = r * sin(a) and y = r * cos(a), where a
  // is the bearing minus the yaw. Ahead (a = 0) gives (0, r) and right (a = 90) gives (r, 0).
  const float theta = (std::atan2(dx, dz) * 57.29578f - 270 - playerYaw) * 0.017453292f;
  return {-r * std::cos(theta), r * std::sin(theta), dz};
}

void Radar::PlaceIcons() {
  const Engine::Node* self = player.Get();
  if (!self) return;
  const Engine::Vector3 p = self->Position();
  const float yaw = self->EulerAngles().y;
  bool gone = false;
  for (const Engine::Ref<RadarableObject>& ref : _radarableObjects) {
    RadarableObject* obj = ref.Get();
    if (!obj) {
      gone = true;
      continue;
    }
    obj->SetRectLocalPosition(IconPosition(p, yaw, obj->GetNode().Position(), obj->ImageHalfHeight()));
  }
  // Erasing waits until the loop is over, because it would invalidate the iterators the loop runs
  // on.
  if (gone) std::erase_if(_radarableObjects, [](const Engine::Ref<RadarableObject>& r) { return !r; });
}

}  // namespace Brakka::UI
