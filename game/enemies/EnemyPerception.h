#pragma once
// The sight tests the soldier and the zombie share. Their per-frame caching
// stays with each enemy; these are the uncached computations.
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Node;
}

namespace Brakka {

class PlayerBehaviour;

namespace EnemyPerception {

/// The sight line ends this far above the player's feet.
inline constexpr Engine::Vector3 PlayerChestOffset{0, 1, 0};

/// The unsigned angle (degrees, in 3-D) between `forward` and the direction from
/// `from` to `target` is at most `fov`.
bool IsInFieldOfView(Engine::Vector3 from, Engine::Vector3 forward, Engine::Vector3 target, float fov);

/// Whether `node` or an ancestor is a vehicle. Vehicles are recognised by their
/// physics layer ("Vehicle"), which every vehicle's colliders use.
bool IsVehicle(const Engine::Node& node);

/// Whether a sight line's first hit shows the player: a collider of the player's
/// own hierarchy (a PlayerBehaviour on it or an ancestor), or any vehicle while
/// the player drives.
bool HitShowsPlayer(const Engine::RayHit& hit, const PlayerBehaviour& player);

/// Casts the sight line from `eye` to `target` against `layers`, keeping the
/// first hit in `hit` (cleared on a miss). True when the hit shows the player.
bool CastSightLine(Engine::Vector3 eye, Engine::Vector3 target, Engine::LayerMask layers,
                   const PlayerBehaviour& player, Engine::RayHit& hit);

// What the enemies read of the player, in one place.
/// The player's noise radius in metres (0 when silent).
float PlayerNoise(const PlayerBehaviour& player);
bool PlayerDrives(const PlayerBehaviour& player);
bool PlayerCrouches(const PlayerBehaviour& player);
Engine::Vector3 PlayerPosition(const PlayerBehaviour& player);

}  // namespace EnemyPerception
}  // namespace Brakka
