#pragma once
// The player's grenade: its blast hands a DamageKind::GrenadeBlast hit, at the
// grenade's position, to every damage receiver whose collider lies in the
// radius, once per receiver. Soldiers and zombies die anywhere inside it, cars
// explode, the player dies only within PlayerBehaviour::GrenadeKillDistance of
// the point (the receivers decide). There is no damage by distance and nothing
// outside the radius.
//
// Its fuse shows on the grenade: infoText reads the seconds left rounded up,
// two digits ("05s" just after it is taken), fillImage empties from 1 to 0.
#include <string>

#include "game/player/grenades/AbstractGrenade.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Brakka {

class PlayerGrenade : public AbstractGrenade {
 public:
  /// Optional.
  Engine::Ref<Engine::Image> fillImage;
  /// Optional.
  Engine::Ref<Engine::Text> infoText;

  /// "{seconds left rounded up, two digits}s".
  static std::string FuseText(float secondsLeft);

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void AbstractImpact(const std::vector<Engine::Collider*>& nearbyColliders) override;
  void OnFrame() override;
};

}  // namespace Brakka
