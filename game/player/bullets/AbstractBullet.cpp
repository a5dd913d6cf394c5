/*
 * Flies a bullet by computing its position from the launch pose and the elapsed game time, then
 * testing the line from the old position to the new one. Launch records the start, OnFrame moves,
 * tests and draws, and End retires the bullet on a hit or, if pooled, when its time is up. An
 * unpooled bullet instead gets a timed removal at creation.
 */
#include "game/player/bullets/AbstractBullet.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/player/bullets/BulletDecals.h"

namespace Brakka {

namespace {
// The slack with which the world's removal queue meets a due time.
constexpr double kDueSlack = 1e-9;
}  // namespace

void AbstractBullet::OnCreate() {
  Launch();
  // The flag is read during creation, so the pool has to set it before it spawns and clear it
  // afterwards.
  pool_.pooled = spawningForPool_;
  if (!pool_.pooled) GetNode().RemoveAfter(lifeTime);
}

// Reads the node's pose, so the node must be placed and turned before this is called; a reused
// bullet gets it again for each shot.
void AbstractBullet::Launch() {
  const Engine::Node& node = GetNode();
  _startShootTime = Engine::Time().gameTime;
  _startPosition = node.Position();
  _startDirection = node.Forward();
}

void AbstractBullet::End() {
  Engine::Node& node = GetNode();
  // Once the gun is gone nobody would wake the bullet again, so a pooled one is then removed like
  // any other.
  if (pool_.pooled && pool_.keeper) {
    pool_.idle = true;
    node.SetActive(false);
  } else {
    node.Remove();
  }
}

void AbstractBullet::CopySettings(const AbstractBullet& o, const Engine::Node&) {
  speed = o.speed;
  damage = o.damage;
  lifeTime = o.lifeTime;
  hitLayers = o.hitLayers;
  decals = o.decals;
  tracerLength = o.tracerLength;
  tracerWidth = o.tracerWidth;
  tracerColor = o.tracerColor;
  // The pool calls Launch after this, which replaces these three with the values of the new shot.
  _startShootTime = o._startShootTime;
  _startPosition = o._startPosition;
  _startDirection = o._startDirection;
}

void AbstractBullet::OnFrame() {
  Engine::Node& node = GetNode();
  // Subtracted as doubles and only then narrowed, which keeps short flight times exact late in a
  // long game.
  const float t = static_cast<float>(Engine::Time().gameTime - _startShootTime);
  // At speed 100 a frame of 0.02 s covers 2 metres, and a stall of 0.5 s gives one 50 metre
  // segment.
  const Engine::Vector3 next = _startPosition + _startDirection * (speed * t);
  const Engine::Vector3 current = node.Position();
  Engine::RayHit hit;
  // A segment of zero length (the spawning frame, or a pause) can hit nothing.
  if (next != current && Engine::Physics::Linecast(current, next, hit, hitLayers)) {
    DrawTracer(hit.point);
    if (decals) decals->SpawnFor(hit);
    // The node still stands at the segment's start here; the place of impact is in the hit record.
    OnBulletCollision(hit);
    End();
    return;
  }
  node.SetPosition(next);
  DrawTracer(next);
  // Where a timed removal would take an unpooled bullet at the end of this frame.
  if (pool_.pooled && Engine::Time().gameTime + kDueSlack >= _startShootTime + std::max(0.0f, lifeTime)) End();
}

void AbstractBullet::DrawTracer(Engine::Vector3 head) const {
  if (tracerLength <= 0) return;
  Engine::Renderer* renderer = GetWorld().FindModule<Engine::Renderer>();
  if (!renderer || !renderer->IsDrawing()) return;
  // Never behind the muzzle: a fresh bullet's streak is as long as its flight.
  const float flown = Engine::Vector3::Dot(head - _startPosition, _startDirection);
  // With tracerLength 3, a bullet 2 metres out draws a 2 metre streak, and from 3 metres on the
  // full length.
  const float length = std::min(tracerLength, flown);
  if (length <= 0.01f) return;
  const Engine::Vector3 points[2] = {head - _startDirection * length, head};
  Engine::LineStyle style;
  style.startWidth = tracerWidth * 0.4f;
  style.endWidth = tracerWidth;
  style.startColor = tracerColor.WithAlpha(0);
  style.endColor = tracerColor;
  style.blend = Engine::BlendMode::Additive;
  renderer->WorldLines().Polyline(points, style);
}

void AbstractBullet::VisitFields(Engine::FieldVisitor& v) {
  v("speed", speed);
  v("damage", damage);
  v("lifeTime", lifeTime);
  v("tracerLength", tracerLength);
  v("tracerWidth", tracerWidth);
  v("tracerColor", tracerColor);
  v("_startPosition", _startPosition);
  v("_startDirection", _startDirection);
}

}  // namespace Brakka
