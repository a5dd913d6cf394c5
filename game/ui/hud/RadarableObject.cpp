/*
 * Gives a scene object its radar icon and takes it away again. InitializeRadarableObject spawns
 * the icon under the disc and registers, the radar then feeds positions to SetRectLocalPosition,
 * and DestroyRadarableObject undoes both steps.
 */
#include "game/ui/hud/RadarableObject.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/Radar.h"

namespace Brakka::UI {

void RadarableObject::VisitFields(Engine::FieldVisitor& v) {
  Base::VisitFields(v);
  v("RadarableImagePrefab", RadarableImagePrefab);
}

void RadarableObject::Validate() {
  const Engine::Node* prefab = RadarableImagePrefab.Get();
  if (prefab && !prefab->GetComponent<Engine::Image>()) {
    RadarableImagePrefab = nullptr;
    Engine::Log::Error("RadarableObject: RadarableImagePrefab has to have Image Component.");
  }
}

void RadarableObject::InitializeRadarableObject() {
  Radar* radar = Radar::GetInstance();
  if (!radar) {
    Engine::Log::Error("No radar on the scene.");
    return;
  }
  Engine::Image* disc = radar->GetRadarImage();
  const Engine::Node* prefab = RadarableImagePrefab.Get();
  if (!disc || !prefab) return;
  // Remembered so that deregistering reaches the radar that was joined, even if Radar::instance
  // has changed since.
  _radar = radar;
  Engine::Node& icon = GetNode().GetScene().Spawn(*prefab, &disc->GetNode());
  icon.SetLocalScale({1, 1, 1});
  _radarableImgObject = icon;
  _createdRectTransform = icon.GetComponent<Engine::RectTransform>();
  // The radar subtracts this half height from the disc's to keep the icon inside the rim; without
  // a RectTransform on the template it is left unchanged.
  if (const auto* rect = prefab->GetComponent<Engine::RectTransform>()) _imageHalfHeight = rect->Size().y * 0.5f;
  radar->AddRadarableObject(this);
}

// Each handle is checked and then cleared, so the call from OnDestroy finds nothing left to do
// after an earlier explicit one.
void RadarableObject::DestroyRadarableObject() {
  if (Engine::Node* icon = _radarableImgObject.Get()) icon->Remove();
  _radarableImgObject = nullptr;
  _createdRectTransform = nullptr;
  if (Radar* radar = _radar.Get()) radar->RemoveRadarableObject(this);
  _radar = nullptr;
}

void RadarableObject::SetRectLocalPosition(Engine::Vector3 position) {
  if (Engine::RectTransform* rect = _createdRectTransform.Get()) rect->anchoredPosition = {position.x, position.y};
}

}  // namespace Brakka::UI
