/*
 * Runs the arc preview as a routine that one event starts and another stops. While it runs, each
 * frame takes the start point and launch velocity from the PlayerBehaviour on the same node, lets
 * ArcPoints fill the reused points_ buffer, and hands that to the line renderer. Stopping also
 * empties the line, since the renderer would otherwise keep the last arc.
 */
#include "game/player/grenades/PlayerGrenadeProjectile.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Physics.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

void PlayerGrenadeProjectile::OnCreate() {
  if (Engine::LineRenderer* line = lineRenderer.Get()) {
    // ArcPoints produces world positions, so the node's own transform must not be applied to them.
    line->useWorldSpace = true;
    line->SetPositionCount(0);
  } else {
    Engine::Log::Error("PlayerGrenadeProjectile: no lineRenderer set on '" + GetNode().name +
                       "'; give it a LineRenderer, or the grenade's arc is never shown.");
  }
  Events::PlayerStartGrenadeThrow += Listener::Of<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow += Listener::Of<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnDestroy() {
  // The listeners hold this object, so the same pairs added in OnCreate have to be removed before
  // it goes away.
  Events::PlayerStartGrenadeThrow -= Listener::Of<&PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow>(this);
  Events::PlayerFinishGreandeThrow -= Listener::Of<&PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow>(this);
}

void PlayerGrenadeProjectile::OnPlayerStartGrenadeThrow() {
  // A second start without a finish in between replaces the running routine, so two never draw at
  // once.
  StopRoutine(throwCoroutine);
  throwCoroutine = StartRoutine(UpdateProjectile());
}

void PlayerGrenadeProjectile::OnPlayerFinishGreandeThrow() {
  StopRoutine(throwCoroutine);
  // An empty handle is what makes IsShowing() return false.
  throwCoroutine = {};
  if (Engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
}

Engine::Routine PlayerGrenadeProjectile::UpdateProjectile() {
  for (;;) {
    const PlayerBehaviour* player = GetNode().GetComponent<PlayerBehaviour>();
    const Engine::Node* start = player ? player->grenadeSettings.GrenadePosition.Get() : nullptr;
    Engine::LineRenderer* line = lineRenderer.Get();
    if (start && line) {
      ArcPoints(start->Position(), player->GetGreandeVelocity(), Engine::Physics::Gravity().y,
                player->weaponSettings.shootingLayers, points_);
      line->SetPositions(points_);
    }
    co_await Engine::NextFrame{};
  }
}

void PlayerGrenadeProjectile::ArcPoints(Vector3 start, Vector3 velocity, float gravityY, Engine::LayerMask mask,
                                        std::vector<Vector3>& out) {
  out.clear();
  out.push_back(start);
  float t = timeStep;
  while (static_cast<int>(out.size()) < MaxSamples) {
    // Each point is worked out from the start and the total time t, so rounding does not build up.
    // From the origin at velocity (0, 5, 10) with gravity -10, the first sample at 0.06 s is y =
    // 0.3 - 0.018 = 0.282, z = 0.6.
    const Vector3 next(start.x + velocity.x * t, start.y + velocity.y * t + 0.5f * gravityY * t * t,
                       start.z + velocity.z * t);
    Engine::RayHit hit;
    // Casting from the last stored point joins the segments end to end, leaving no gap for a
    // surface to slip through.
    if (Engine::Physics::Linecast(out.back(), next, hit, mask)) {
      out.push_back(hit.point);
      return;
    }
    out.push_back(next);
    t += timeStep;
  }
}

}  // namespace Brakka
