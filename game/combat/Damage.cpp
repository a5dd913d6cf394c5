/*
 * Maps each damage kind to a fixed name in static storage.
 */
#include "game/combat/Damage.h"

namespace Brakka {

std::string_view DamageKindName(DamageKind kind) {
  switch (kind) {
    case DamageKind::Bullet: return "bullet";
    case DamageKind::Strike: return "strike";
    case DamageKind::GrenadeBlast: return "grenade";
    case DamageKind::Vehicle: return "vehicle";
    case DamageKind::Zone: return "zone";
    case DamageKind::Fall: return "fall";
  }
  // Reached only by a value outside the enumeration, such as a bad cast.
  return "unknown";
}

}  // namespace Brakka
