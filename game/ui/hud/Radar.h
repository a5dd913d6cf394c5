#pragma once
// The radar: things around the player as icons on a disc (radius
// _radarImageHalfHeight about the centre of radarImg), turned so that the player's
// facing is up. An object radarRadius metres away or farther sits on the disc's
// edge in its direction; nearer ones are scaled in proportion. Objects put a
// RadarableObject on themselves, which registers with the radar made last.
//
// The list holds weak handles: an object removed without deregistering drops out
// at the next placement instead of being read. Placement runs every frame while
// the radar shows; registrations and removals go on while it is hidden.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/HudIndicator.h"

namespace Engine {
class Node;
}

namespace Brakka::UI {

class RadarableObject;

class Radar : public HudIndicator {
 public:
  /// The radar of the running scene: the one made last, cleared when it goes.
  static inline Radar* instance = nullptr;
  static Radar* GetInstance() { return instance; }

  /// The disc; icons become its children. Its pivot is expected at its centre.
  Engine::Ref<Engine::Image> radarImg;
  /// World metres that map to the disc's edge.
  float radarRadius = 50;
  /// The player's node; taken before the first frame when the scene left it empty.
  Engine::Ref<Engine::Node> player;

  Radar() = default;
  Radar(const Radar& o) : HudIndicator(o), radarImg(o.radarImg), radarRadius(o.radarRadius), player(o.player) {}

  void VisitFields(Engine::FieldVisitor& v) override;
  /// radarRadius below 1 m is an error and becomes 1.
  void Validate() override;

  Engine::Image* GetRadarImage() const { return radarImg.Get(); }
  void AddRadarableObject(RadarableObject* obj);
  void RemoveRadarableObject(RadarableObject* obj);
  /// Live registered objects, in registration order (empty handles dropped first).
  int RadarableObjectCount();
  float RadarImageHalfHeight() const { return _radarImageHalfHeight; }

  /// Where an icon of half height `iconHalfHeight` goes, relative to the disc's
  /// centre in interface units, for an object at `object` seen by a player at
  /// `playerPosition` facing `playerYaw` degrees: straight ahead is up, the right
  /// is right; distance counts height, direction does not. z carries the world
  /// offset along z.
  Engine::Vector3 IconPosition(Engine::Vector3 playerPosition, float playerYaw, Engine::Vector3 object,
                               float iconHalfHeight) const;
  /// Places every registered icon once (what each frame does).
  void PlaceIcons();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override { PlaceIcons(); }
  void OnDestroy() override;

 private:
  std::vector<Engine::Ref<RadarableObject>> _radarableObjects;
  float _radarImageHalfHeight = 0;
};

}  // namespace Brakka::UI
