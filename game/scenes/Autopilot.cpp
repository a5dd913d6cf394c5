#include "game/scenes/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/match/Demo.h"
#include "game/match/ZoneManager.h"
#include "game/match/item_PickWeapon.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/WeaponPickUp.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/vehicles/PlayerVehicleAbility.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleHP.h"

namespace Brakka::Scenes {

using Engine::Key;
using Engine::Node;
using Engine::Vector3;

namespace {

// The desktop input turns a pixel of mouse motion into 0.1 x its sensitivity (4)
// degrees of turn; the autopilot moves the mouse by about half the error a frame,
// which settles in a few frames without overshooting.
constexpr float kDegreesPerPixel = 0.4f;
constexpr float kAimGain = 0.5f;
constexpr float kMaxPixels = 60;
// Fire once the view is this close to the target (degrees), or the crosshair is on it.
constexpr float kFireCone = 2.5f;
// Zombies strike at close range: keep at least this far (metres).
constexpr float kZombieDistance = 6;
// The chest of a figure above its feet, where the autopilot aims.
constexpr float kChest = 1.2f;
constexpr float kSight = 60;

// The yaw (degrees about up, 0 = +Z) and downward pitch of a direction.
float YawOf(Vector3 d) { return std::atan2(d.x, d.z) * Engine::Rad2Deg; }
float PitchOf(Vector3 d) {
  const float m = d.Magnitude();
  return m > 0 ? std::asin(Engine::Clamp(-d.y / m, -1.0f, 1.0f)) * Engine::Rad2Deg : 0;
}
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

bool AliveEnemy(const Node& n) {
  if (const auto* s = n.GetComponent<EnemyBehaviour>()) return s->IsAlive();
  if (const auto* z = n.GetComponent<ZombieBehaviour>()) return z->IsAlive();
  return false;
}

// The enemy whose body (or hit zone) `hit` is, or nullptr.
Node* EnemyOf(Node* hit) {
  if (!hit) return nullptr;
  if (auto* s = hit->GetComponentInParent<EnemyBehaviour>(true)) return &s->GetNode();
  if (auto* z = hit->GetComponentInParent<ZombieBehaviour>(true)) return &z->GetNode();
  return nullptr;
}

}  // namespace

std::vector<Vector3> ArenaCoverSpots() {
  return {{-6, 0, 3.5f}, {11, 0, -2}, {-3, 0, -4.5f}, {18, 0, 6}, {0, 0, 10}, {-14, 0, 2}, {6, 0, -16}};
}

Autopilot::Autopilot(Engine::World& world, uint32_t seed, AutopilotOptions options)
    : world_(&world), options_(std::move(options)), state_(seed * 2654435761u + 0x9e3779b9u) {
  if (state_ == 0) state_ = 1;
  // The seed shuffles the order of the cover spots.
  spots_ = options_.spots;
  for (size_t i = spots_.size(); i > 1; --i) std::swap(spots_[i - 1], spots_[Next() % i]);
  aimWander_ = Between(0.3f, 2.5f);
  reaction_ = static_cast<uint64_t>(Between(6, 30));
}

uint32_t Autopilot::Next() { return NextPilotNumber(state_); }

float Autopilot::Between(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(Next() % 10000u) / 10000.0f;
}

bool Autopilot::InSight(Vector3 eye, Node& enemy) const {
  if (!enemy.ActiveInHierarchy() || !AliveEnemy(enemy)) return false;
  const Vector3 chest = enemy.Position() + Vector3(0, kChest, 0);
  if (Vector3::Distance(eye, chest) > kSight) return false;
  Engine::RayHit hit;
  // In sight when the first thing on the line is the enemy itself.
  return !Engine::Physics::Linecast(eye, chest, hit) || EnemyOf(hit.node) == &enemy;
}

Node* Autopilot::ChooseTarget(Vector3 eye) {
  Node* nearest = nullptr;
  float nearestDistance = 1e9f;
  auto consider = [&](Node& n) {
    const float d = Vector3::Distance(eye, n.Position());
    if (d < nearestDistance && InSight(eye, n)) {
      nearest = &n;
      nearestDistance = d;
    }
  };
  Engine::Scene& scene = world_->ActiveScene();
  for (EnemyBehaviour* s : scene.FindComponents<EnemyBehaviour>()) consider(s->GetNode());
  for (ZombieBehaviour* z : scene.FindComponents<ZombieBehaviour>()) consider(z->GetNode());
  // Finish the enemy in hand rather than swing between two at a like distance;
  // only one much nearer (a zombie closing in) takes over.
  if (Node* current = target_.Get(); current && current != nearest && InSight(eye, *current)) {
    if (!nearest || nearestDistance > 0.6f * Vector3::Distance(eye, current->Position())) return current;
  }
  return nearest;
}

Vector3 Autopilot::NearestEnemyPosition(Vector3 from) const {
  Vector3 best = from;
  float bestDistance = 1e9f;
  auto consider = [&](Node& n) {
    if (!n.ActiveInHierarchy() || !AliveEnemy(n)) return;
    const float d = Vector3::Distance(from, n.Position());
    if (d < bestDistance) {
      best = n.Position();
      bestDistance = d;
    }
  };
  Engine::Scene& scene = world_->ActiveScene();
  for (EnemyBehaviour* s : scene.FindComponents<EnemyBehaviour>()) consider(s->GetNode());
  for (ZombieBehaviour* z : scene.FindComponents<ZombieBehaviour>()) consider(z->GetNode());
  return best;
}

Node* Autopilot::NearestGroundWeapon(Vector3 from) const {
  Node* best = nullptr;
  float bestDistance = 40;
  for (WeaponPickUp* w : world_->ActiveScene().FindComponents<WeaponPickUp>()) {
    Node& n = w->GetNode();
    if (n.Parent() != nullptr) continue;  // in a hand
    const float d = Vector3::Distance(from, n.Position());
    if (d < bestDistance) {
      best = &n;
      bestDistance = d;
    }
  }
  return best;
}

Node* Autopilot::NearestLoot(Vector3 from) const {
  Node* best = nullptr;
  float bestDistance = options_.lootRange;
  for (item_PickWeapon* item : world_->ActiveScene().FindComponents<item_PickWeapon>()) {
    Node& n = item->GetNode();
    if (!n.ActiveInHierarchy() || Visited(n)) continue;
    const float d = Vector3::Distance(from, n.Position());
    if (d < bestDistance) {
      best = &n;
      bestDistance = d;
    }
  }
  return best;
}

bool Autopilot::Visited(const Node& item) const {
  for (const Engine::Ref<Node>& v : visited_)
    if (v.Get() == &item) return true;
  return false;
}

Node* Autopilot::NearestCar(Vector3 from) const {
  Node* best = nullptr;
  float bestDistance = options_.driveRange;
  for (Vehicle* car : world_->ActiveScene().FindComponents<Vehicle>()) {
    Node& n = car->GetNode();
    if (const VehicleHP* hp = n.GetComponent<VehicleHP>(); hp && hp->WasExplode) continue;
    const float d = Vector3::Distance(from, n.Position());
    if (d < bestDistance) {
      best = &n;
      bestDistance = d;
    }
  }
  return best;
}

bool Autopilot::ZoneCircle(Vector3& centre, float& radius) const {
  for (ZoneManager* zone : world_->ActiveScene().FindComponents<ZoneManager>()) {
    const Node& n = zone->GetNode();
    if (!n.ActiveInHierarchy()) continue;
    centre = n.Position();
    // The zone's x scale is its diameter (a trigger of radius 0.5 scaled up).
    radius = n.LossyScale().x * 0.5f;
    return radius > 0.5f;
  }
  return false;
}

void Autopilot::Drive(uint64_t frame, Node& car, Wish& wish) {
  // Toward the nearest enemy, or back into the zone when it is far from its centre.
  const Vector3 at = car.Position();
  Vector3 goal = NearestEnemyPosition(at);
  Vector3 centre;
  float radius = 0;
  if (options_.keepInZone && ZoneCircle(centre, radius)) {
    const Vector3 flat(at.x - centre.x, 0, at.z - centre.z);
    if (flat.Magnitude() > radius * options_.zoneMargin || goal == at) goal = centre;
  }
  Vector3 to = goal - at;
  to.y = 0;
  const bool arrived = to.Magnitude() < 8;
  if (frame >= driveUntil_ || arrived) {
    wish.use = true;  // out
    return;
  }
  const Vector3 local = car.InverseTransformDirection(to.Normalized());
  const float turn = std::atan2(local.x, local.z) * Engine::Rad2Deg;
  // Behind it: back up while turning the wheel the other way.
  if (local.z < -0.3f) {
    wish.back = true;
    wish.left = turn > 0;
    wish.right = turn < 0;
  } else {
    wish.forward = true;
    wish.right = turn > 10;
    wish.left = turn < -10;
  }
}

void Autopilot::WalkToward(Vector3 goal, Wish& wish, bool faceIt) {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  const Vector3 at = player->GetNode().Position();
  Vector3 next = goal;
  Engine::NavPath path;
  if (world_->GetModule<Engine::NavMesh>().FindPath(at, goal, path) && path.corners.size() >= 2) {
    next = path.corners[1];
    // A corner it already stands on gives no direction: head for the one after.
    for (size_t i = 1; i < path.corners.size(); ++i) {
      next = path.corners[i];
      Vector3 flat = next - at;
      flat.y = 0;
      if (flat.Magnitude() > 0.4f) break;
    }
  }
  Vector3 direction = next - at;
  direction.y = 0;
  if (direction.Magnitude() < 0.3f) return;
  direction = direction.Normalized();
  if (faceIt) wish.look = direction;
  // The player walks in its own axes, which follow the view.
  const Vector3 local = player->GetNode().InverseTransformDirection(direction);
  wish.forward = local.z > 0.35f;
  wish.back = local.z < -0.35f;
  wish.right = local.x > 0.35f;
  wish.left = local.x < -0.35f;
}

bool Autopilot::MatchSkills(uint64_t frame, Vector3 at, Vector3 eye, Wish& wish) {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  // The zone first: nothing on the ground is worth its damage.
  Vector3 centre;
  float radius = 0;
  if (options_.keepInZone && ZoneCircle(centre, radius)) {
    const Vector3 flat(at.x - centre.x, 0, at.z - centre.z);
    if (flat.Magnitude() > radius * options_.zoneMargin) {
      WalkToward(Vector3(centre.x, at.y, centre.z), wish, true);
      wish.run = true;
      return true;
    }
  }
  // A car near by, now and then: walk up to it, look at it and get in.
  if (options_.drive && frame >= nextDriveAt_) {
    if (Node* car = NearestCar(at)) {
      if (carSince_ == 0) carSince_ = frame;
      const auto* ability = player->GetNode().GetComponent<PlayerVehicleAbility>();
      if (ability && ability->CandidateVehicle() == car->GetComponent<Vehicle>()) {
        wish.use = true;
        wish.look = car->Position() + Vector3(0, 0.8f, 0) - eye;
        driveUntil_ = frame + static_cast<uint64_t>(Between(420, 900));
        nextDriveAt_ = frame + 2400;
        carSince_ = 0;
        return true;
      }
      if (frame < carSince_ + 600) {
        WalkToward(car->Position(), wish, true);
        // Beside it (the ability offers a car within 3 m): stand and look at it.
        if (Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(car->Position().x, 0, car->Position().z)) < 2.6f) {
          wish.forward = wish.back = wish.left = wish.right = false;
          wish.look = car->Position() + Vector3(0, 0.8f, 0) - eye;
        }
        return true;
      }
      nextDriveAt_ = frame + 1800;  // could not reach it: later
      carSince_ = 0;
    }
  }
  if (!options_.takeLoot) return false;
  // Take what the loot list offers, twice a second at most.
  for (const Demo* demo : world_->ActiveScene().FindComponents<Demo>())
    if (demo->IsEnabled() && !demo->Entries().empty() && frame > takePressedAt_ + 30) {
      takePressedAt_ = frame;
      wish.take = true;
    }
  Node* goal = lootGoal_.Get();
  if (goal && (!goal->ActiveInHierarchy() || frame > lootSince_ + 900)) {
    visited_[visitedNext_++ % kVisitedCount] = goal;  // taken, or out of reach
    goal = nullptr;
  }
  if (!goal) {
    goal = NearestLoot(at);
    lootGoal_ = goal;
    lootSince_ = frame;
  }
  if (!goal) return false;
  Vector3 flat = goal->Position() - at;
  flat.y = 0;
  if (flat.Magnitude() < 0.6f) {
    // Standing on it: whatever could be taken has been offered; move on.
    visited_[visitedNext_++ % kVisitedCount] = goal;
    lootGoal_ = nullptr;
    return false;
  }
  WalkToward(goal->Position(), wish, true);
  wish.run = flat.Magnitude() > 6;
  return true;
}

Autopilot::Wish Autopilot::Decide(uint64_t frame) {
  Wish wish;
  PlayerBehaviour* player = PlayerBehaviour::instance;
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!player || !player->IsAlive || !camera) {
    target_ = nullptr;
    return wish;
  }

  const Node& me = player->GetNode();
  const Vector3 at = me.Position();
  const Vector3 eye = camera->GetNode().Position();
  const PlayerWeapon* weapon = player->CurrentWeaponBehaviour();
  const int inMag = weapon ? weapon->BulletsInMag : 0;
  const int reserve = weapon ? weapon->BulletsAmount : 0;
  const int capacity = weapon ? weapon->MagCapacity : 0;

  // An empty gun is no use: draw the next one that has bullets left.
  if (weapon && inMag == 0 && reserve == 0 && !player->IsSwapingWeapon) {
    const auto& slots = player->weaponSettings.AllWeapons;
    for (int step = 1; step < PlayerBehaviour::MaxWeaponCount; ++step) {
      const int slot = (player->CurrentWeaponIndex + step) % PlayerBehaviour::MaxWeaponCount;
      const PlayerWeapon* other = slots[static_cast<size_t>(slot)].Get();
      if (slot < 9 && other && (other->BulletsInMag > 0 || other->BulletsAmount > 0)) {
        wish.slot = slot;
        break;
      }
    }
  }

  // Stuck against something: sidestep for a moment, to a side the sequence picks.
  if (Vector3::Distance(at, progressAt_) > 1.0f) {
    progressAt_ = at;
    progressFrame_ = frame;
  } else if (frame > progressFrame_ + 150 && frame > breakAwayUntil_) {
    breakAwayUntil_ = frame + 40;
    breakAwayLeft_ = Next() % 2 == 0;
    progressFrame_ = frame;
    if (!spots_.empty()) spot_ = (spot_ + 1) % spots_.size();
  }

  if (player->IsDrivingVehicle) {
    target_ = nullptr;
    if (Node* car = player->DrivingVehicle.Get(); car && options_.drive)
      Drive(frame, *car, wish);
    else
      wish.use = true;  // a car it never meant to take: out
    return wish;
  }

  Node* enemy = ChooseTarget(eye);
  if (enemy != target_.Get()) targetSince_ = frame;
  target_ = enemy;
  if (enemy) {
    // A hand is never quite steady: the aim wanders about the chest.
    if (frame >= aimOffsetUntil_) {
      const float reach = std::tan(aimWander_ / Engine::Rad2Deg);
      aimOffset_ = Vector3(Between(-reach, reach), Between(-reach, reach), 0);
      aimOffsetUntil_ = frame + 20;
    }
    const Vector3 chest = enemy->Position() + Vector3(0, kChest, 0);
    const float range = Vector3::Distance(eye, chest);
    const Vector3 aimPoint =
        chest + camera->GetNode().Right() * (aimOffset_.x * range) + Vector3(0, aimOffset_.y * range, 0);
    wish.look = aimPoint - eye;
    const float off = Vector3::Angle(camera->GetNode().Forward(), wish.look);
    const bool onTarget = EnemyOf(player->FireHitObject.Get()) == enemy;
    if (inMag == 0 && reserve > 0) {
      wish.reload = true;
    } else if (inMag > 0 && !player->IsReloading && frame >= targetSince_ + reaction_) {
      wish.fire = off < kFireCone || onTarget;
    }
    // Keep moving while shooting: strafe, each way for a time the sequence picks,
    // and give zombies no chance to close in.
    if (frame >= strafeUntil_) {
      strafeSign_ = Next() % 2 ? 1 : -1;
      strafeUntil_ = frame + static_cast<uint64_t>(Between(30, 110));
    }
    const Vector3 flat = Vector3(enemy->Position().x - at.x, 0, enemy->Position().z - at.z);
    const Vector3 local = me.InverseTransformDirection(flat.Normalized());
    const bool zombie = enemy->GetComponent<ZombieBehaviour>() != nullptr;
    if (zombie && flat.Magnitude() < kZombieDistance) {
      wish.back = local.z > 0;
      wish.forward = local.z < 0;
    }
    wish.right = strafeSign_ > 0;
    wish.left = strafeSign_ < 0;
    // Near the zone's edge it backs toward the centre while it shoots.
    Vector3 centre;
    float radius = 0;
    if (options_.keepInZone && ZoneCircle(centre, radius) &&
        Vector3(at.x - centre.x, 0, at.z - centre.z).Magnitude() > radius * options_.zoneMargin) {
      wish.forward = wish.back = wish.left = wish.right = false;
      WalkToward(Vector3(centre.x, at.y, centre.z), wish, false);
    }
  } else {
    const bool lowOnAmmo = weapon && reserve > 0 && inMag < capacity / 2;
    if (lowOnAmmo && !player->IsReloading) wish.reload = true;
    Node* loot = player->CanPickUpWeapon() ? NearestGroundWeapon(at) : nullptr;
    if (MatchSkills(frame, at, eye, wish)) {
      // a match skill decided this frame's moves
    } else if (loot) {
      WalkToward(loot->Position(), wish, true);
    } else if (spots_.empty()) {
      // Hunting: close in to the stand-off distance, then let them come.
      const Vector3 nearest = NearestEnemyPosition(at);
      const float away = Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(nearest.x, 0, nearest.z));
      if (away > options_.standOff) {
        WalkToward(nearest, wish, true);
        wish.run = away > options_.standOff + 15;
      } else if (away > 0.5f) {
        wish.look = Vector3(nearest.x - at.x, 0, nearest.z - at.z);
      }
    } else {
      // From cover to cover, on to the next spot once there, running to some and
      // walking to others; ten seconds in every twenty it hunts the nearest enemy.
      Vector3 goal = spots_[spot_];
      if (Vector3::Distance(Vector3(at.x, 0, at.z), goal) < 1.5f) {
        spot_ = (spot_ + 1) % spots_.size();
        goal = spots_[spot_];
        running_ = Next() % 4 != 0;
      }
      if (frame % 1200 > 600) goal = NearestEnemyPosition(at);
      WalkToward(goal, wish, true);
      wish.run = running_;
    }
  }
  if (frame < breakAwayUntil_) {
    wish.left = breakAwayLeft_;
    wish.right = !breakAwayLeft_;
    wish.back = true;
    wish.forward = false;
  }
  return wish;
}

void Autopilot::Poll(uint64_t frame, std::vector<Engine::InputEvent>& out) {
  const Wish wish = Decide(frame);
  Engine::ScriptedInput::FrameScript at = events_.At(frame);
  held_.Hold(at, Key::W, wish.forward);
  held_.Hold(at, Key::S, wish.back);
  held_.Hold(at, Key::A, wish.left);
  held_.Hold(at, Key::D, wish.right);
  held_.Hold(at, Key::LeftShift, wish.run && !wish.fire);
  // R is pressed for one frame, at most twice a second.
  const bool pressReload = wish.reload && frame > reloadPressedAt_ + 30;
  if (pressReload) reloadPressedAt_ = frame;
  held_.Hold(at, Key::R, pressReload);
  held_.Hold(at, Key::E, wish.take);
  // F once a second at most: a second press would undo the first.
  const bool pressUse = wish.use && frame > usePressedAt_ + 60;
  if (pressUse) usePressedAt_ = frame;
  held_.Hold(at, Key::F, pressUse);
  // A digit draws a slot (1 is the first); pressed for one frame, once a second.
  for (int slot = 0; slot < 9; ++slot) {
    const bool press = slot == wish.slot && frame > swapPressedAt_ + 60;
    if (press) swapPressedAt_ = frame;
    held_.Hold(at, Engine::DigitKey(slot + 1), press);
  }
  if (wish.fire != mouseDown_) {
    if (wish.fire)
      at.MouseDown();
    else
      at.MouseUp();
    mouseDown_ = wish.fire;
  }
  if (const Engine::Camera* camera = Engine::Camera::Main(); camera && wish.look.SqrMagnitude() > 0) {
    const Vector3 forward = camera->GetNode().Forward();
    const float yaw = WrapDegrees(YawOf(wish.look) - YawOf(forward));
    // Walking looks a little down the way ahead; aiming looks at the target.
    const float pitch = (wish.look.y == 0 ? 8.0f : PitchOf(wish.look)) - PitchOf(forward);
    const float dx = Engine::Clamp(yaw * kAimGain / kDegreesPerPixel, -kMaxPixels, kMaxPixels);
    const float dy = Engine::Clamp(-pitch * kAimGain / kDegreesPerPixel, -kMaxPixels, kMaxPixels);
    if (std::fabs(dx) > 0.01f || std::fabs(dy) > 0.01f) at.MouseBy({dx, dy});
  }
  events_.Poll(frame, out);
}

}  // namespace Brakka::Scenes
