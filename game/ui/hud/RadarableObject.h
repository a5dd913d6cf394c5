#pragma once
// Put on any scene object that should show on the radar. Before its first frame
// it registers with the radar of the scene (Radar::GetInstance) and spawns its
// icon, a copy of RadarableImagePrefab, under the radar's disc; the radar then
// moves the icon every frame. The icon goes with DestroyRadarableObject, and at
// the latest when this component's object is removed.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Base.h"

namespace Engine {
class Node;
}

namespace Brakka::UI {

class Radar;

class RadarableObject : public Vessik::Core::Base {
 public:
  /// The icon to show: an inactive template carrying an Image.
  Engine::Ref<Engine::Node> RadarableImagePrefab;

  RadarableObject() = default;
  /// A copy registers on its own before its first frame; the original's icon stays the original's.
  RadarableObject(const RadarableObject& o) : Base(o), RadarableImagePrefab(o.RadarableImagePrefab) {}

  void VisitFields(Engine::FieldVisitor& v) override;
  /// A template without an Image is an error: it is cleared.
  void Validate() override;

  /// Registers with the radar and spawns the icon; logs "No radar on the scene."
  /// and stays off the radar when there is none.
  void InitializeRadarableObject();
  /// Removes the icon and deregisters; nothing to do for an object never registered.
  void DestroyRadarableObject();
  /// The icon's position under the disc, interface units from its centre (x, y).
  void SetRectLocalPosition(Engine::Vector3 position);

  float ImageHalfHeight() const { return _imageHalfHeight; }
  void ImageHalfHeight(float halfHeight) { _imageHalfHeight = halfHeight; }
  /// The spawned icon, or nullptr.
  Engine::Node* Icon() const { return _radarableImgObject.Get(); }
  Engine::RectTransform* IconRect() const { return _createdRectTransform.Get(); }

 protected:
  void OnStart() override { InitializeRadarableObject(); }
  void OnDestroy() override { DestroyRadarableObject(); }

 private:
  Engine::Ref<Radar> _radar;
  Engine::Ref<Engine::Node> _radarableImgObject;
  Engine::Ref<Engine::RectTransform> _createdRectTransform;
  float _imageHalfHeight = 0;
};

}  // namespace Brakka::UI
