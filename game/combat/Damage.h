#pragma once
// One way to hurt anything in a match. Every attacker (player and enemy bullets,
// a zombie's strike, a grenade's blast, a car, the danger zone, a fall) fills one
// `Damage` record and hands it to the `DamageReceiver` it struck; the player, every
// hit zone of an enemy and every car are receivers. Attackers and targets know only
// this header, so the player's folder and the enemies' folder never include each other.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Brakka {

/// What dealt a hit. Receivers pick their reaction by kind (a zone's multiplier
/// applies to bullets, a car's armour to blasts, the player's hit event to bullets
/// and strikes).
enum class DamageKind : std::uint8_t { Bullet, Strike, GrenadeBlast, Vehicle, Zone, Fall };
/// How many kinds there are (tables indexed by kind).
inline constexpr std::size_t DamageKindCount = 6;

/// "bullet", "strike", "grenade", "vehicle", "zone", "fall": the names reports and logs use.
std::string_view DamageKindName(DamageKind kind);

/// One hit. Plain value, copied freely.
struct Damage {
  /// Hit points taken before the receiver's own scaling (a hit zone's multiplier).
  float amount = 0;
  DamageKind kind = DamageKind::Bullet;
  /// Who dealt it: the shooter, the zombie, the grenade, the car, the zone. May be
  /// empty or already removed; receivers read it through the handle only.
  Engine::Ref<Engine::Node> source;
  /// Where it struck, world space (metres).
  Engine::Vector3 point{};
  /// Direction of travel of what struck (unit length, or zero when it has none).
  Engine::Vector3 direction{};
};

/// Anything that can be hurt. Implemented by components; found on a struck
/// collider's node or its nearest ancestor with `FindDamageReceiver`.
class DamageReceiver {
 public:
  /// Applies the hit. Each receiver's header says what it does with each kind and
  /// whether it reacts once dead.
  virtual void TakeDamage(const Damage& hit) = 0;

 protected:
  ~DamageReceiver() = default;
};

/// The receiver on `node` or on its nearest active ancestor, or nullptr. Costs a
/// walk up the hierarchy with a dynamic cast per component.
inline DamageReceiver* FindDamageReceiver(const Engine::Node& node) {
  return node.GetComponentInParent<DamageReceiver>();
}

}  // namespace Brakka
