#pragma once
// The headless program's player. It plays the arena through the keyboard and
// mouse, as a player at the desk would: each frame it looks at the match (where
// the player stands, which enemies are alive and in sight, the weapon's
// magazine, the weapons on the ground) and decides which keys to hold and how
// far to move the mouse. Its only way into the game is the input system it feeds;
// the scene's own DesktopInput turns that into the shared continuous input and
// the request events, exactly as for a real player.
//
// What it does: aims at the nearest enemy in sight and fires when the crosshair
// is on it, strafes while it shoots and backs away from zombies, reloads when
// the magazine runs low and nobody is in sight (or when it is empty), walks over
// to weapons lying on the ground while a slot is free, and otherwise moves from
// cover to cover toward the enemies along the navigation mesh. Its choices (the
// order of its cover spots, how long it strafes each way, how it breaks away
// when stuck) come from its own sequence of numbers seeded by `seed`, so equal
// seeds give equal matches and other seeds other ones.
//
// Beyond the arena's fight it has three match skills, each switched on by its
// options (the arena plays without them, so its matches stay as they were): it
// walks to loot lying near and takes what the loot list offers (E), gets into a
// car that stands near (F), drives it toward the enemies or back into the zone
// (W/A/S/D) and gets out again (F), and heads back toward the danger zone's
// centre before its edge reaches it.
//
// It holds a few small fixed-size records: nothing grows with the length of the
// run. It reads the scene of World::Current() every frame; give it to the input
// system with InputSystem::SetSource and keep it alive until it is removed.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector3.h"
#include "game/scenes/PilotInput.h"

namespace Engine {
class Node;
class World;
}  // namespace Engine

namespace Brakka::Scenes {

/// The arena's cover: behind the long wall, beside the tall one, the crates, the
/// foot of the ramp and the open middle (world metres, on the ground).
std::vector<Engine::Vector3> ArenaCoverSpots();

struct AutopilotOptions {
  /// Cover spots it moves between while nobody is in sight, in an order the seed
  /// shuffles. Empty: it hunts the nearest enemy instead (a location it does not know).
  std::vector<Engine::Vector3> spots = ArenaCoverSpots();
  /// Without cover spots: how near (metres) it walks up to the nearest enemy
  /// before it waits for them to come.
  float standOff = 0;
  /// Walks to loot items within lootRange metres and takes what the loot list offers.
  bool takeLoot = false;
  float lootRange = 35;
  /// Gets into an intact car within driveRange metres now and then and drives it.
  bool drive = false;
  float driveRange = 14;
  /// Heads for the danger zone's centre once it stands beyond this share of the zone's radius.
  bool keepInZone = false;
  float zoneMargin = 0.7f;
};

class Autopilot final : public Engine::InputSource {
 public:
  Autopilot(Engine::World& world, uint32_t seed, AutopilotOptions options = {});

  void Poll(uint64_t frame, std::vector<Engine::InputEvent>& out) override;

  /// The enemy it aimed at in the last frame, or nullptr (for tests and traces).
  const Engine::Node* Target() const { return target_.Get(); }

 private:
  struct Wish {
    bool forward = false, back = false, left = false, right = false;
    bool run = false, fire = false, reload = false;
    bool take = false;  // E: take the item the loot list offers
    bool use = false;   // F: get into the car in the crosshair, or out of the one driven
    int slot = -1;  // a weapon slot to draw, -1 for none
    Engine::Vector3 look;  // world direction to face; zero keeps the view
  };

  uint32_t Next();                  // the autopilot's own sequence of numbers
  float Between(float lo, float hi);
  Wish Decide(uint64_t frame);
  void WalkToward(Engine::Vector3 goal, Wish& wish, bool faceIt);
  bool InSight(Engine::Vector3 eye, Engine::Node& enemy) const;
  Engine::Node* ChooseTarget(Engine::Vector3 eye);
  Engine::Node* NearestGroundWeapon(Engine::Vector3 from) const;
  Engine::Vector3 NearestEnemyPosition(Engine::Vector3 from) const;
  Engine::Node* NearestLoot(Engine::Vector3 from) const;
  Engine::Node* NearestCar(Engine::Vector3 from) const;
  // The danger zone's centre and radius (metres) while it is on; false without one.
  bool ZoneCircle(Engine::Vector3& centre, float& radius) const;
  void Drive(uint64_t frame, Engine::Node& car, Wish& wish);
  // Zone, car and loot; true when one of them chose this frame's moves.
  bool MatchSkills(uint64_t frame, Engine::Vector3 at, Engine::Vector3 eye, Wish& wish);
  bool Visited(const Engine::Node& item) const;

  Engine::World* world_;
  AutopilotOptions options_;
  uint32_t state_;
  Engine::ScriptedInput events_;  // this frame's events only
  HeldKeys held_;
  bool mouseDown_ = false;
  Engine::Ref<Engine::Node> target_;

  // Its skill, drawn once from the seed: how far its aim wanders (degrees) and how
  // long it takes to open fire on an enemy it has just seen (frames).
  float aimWander_ = 0;
  uint64_t reaction_ = 0;
  Engine::Vector3 aimOffset_;
  uint64_t aimOffsetUntil_ = 0;
  uint64_t targetSince_ = 0;

  std::vector<Engine::Vector3> spots_;  // cover spots, in the seed's order
  size_t spot_ = 0;
  bool running_ = true;
  int strafeSign_ = 1;
  uint64_t strafeUntil_ = 0;
  uint64_t reloadPressedAt_ = 0;
  uint64_t swapPressedAt_ = 0;
  // Stuck detection: where it stood when it last made headway.
  Engine::Vector3 progressAt_;
  uint64_t progressFrame_ = 0;
  uint64_t breakAwayUntil_ = 0;
  bool breakAwayLeft_ = false;

  // Loot: the items it gave up on (taken, or out of reach), a small ring.
  static constexpr size_t kVisitedCount = 16;
  Engine::Ref<Engine::Node> visited_[kVisitedCount];
  size_t visitedNext_ = 0;
  Engine::Ref<Engine::Node> lootGoal_;
  uint64_t lootSince_ = 0;
  uint64_t takePressedAt_ = 0;
  // Cars: when it may look for one again, and when the drive in progress ends.
  uint64_t nextDriveAt_ = 600;
  uint64_t driveUntil_ = 0;
  uint64_t carSince_ = 0;
  uint64_t usePressedAt_ = 0;
};

}  // namespace Brakka::Scenes
