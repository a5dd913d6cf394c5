#include "game/player/bullets/AbstractBullet.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/player/bullets/BulletDecals.h"

namespace Brakka {

void AbstractBullet::OnCreate() {
  Engine::Node& node = GetNode();
  _startShootTime = Engine::Time().gameTime;
  _startPosition = node.Position();
  _startDirection = node.Forward();
  node.RemoveAfter(lifeTime);
}

void AbstractBullet::OnFrame() {
  Engine::Node& node = GetNode();
  const float t = static_cast<float>(Engine::Time().gameTime - _startShootTime);
  const Engine::Vector3 next = _startPosition + _startDirection * (speed * t);
  const Engine::Vector3 current = node.Position();
  Engine::RayHit hit;
  // A segment of zero length (the spawning frame, or a pause) can hit nothing.
  if (next != current && Engine::Physics::Linecast(current, next, hit, hitLayers)) {
    if (decals) decals->SpawnFor(hit);
    OnBulletCollision(hit);
    node.Remove();
    return;
  }
  node.SetPosition(next);
}

void AbstractBullet::VisitFields(Engine::FieldVisitor& v) {
  v("speed", speed);
  v("damage", damage);
  v("lifeTime", lifeTime);
  v("_startPosition", _startPosition);
  v("_startDirection", _startDirection);
}

}  // namespace Brakka
