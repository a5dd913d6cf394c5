/*
 * Flies the node round its check points by chaining tween sequences. OnCreate turns the points,
 * places the node on the first and picks the second as target; from then on each sequence built by
 * Move advances the target on arrival and calls Move again after its turn. The points must be
 * turned before anything else, because both the starting pose and every turn copy a point's
 * rotation.
 */
#include "game/enemies/Helicopter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"

namespace Brakka {

void Helicopter::OnCreate() {
  UpdatePointsRotation();
  SetupPosition();
  UpdateNextPoint();
  Move();
}

void Helicopter::UpdatePointsRotation() {
  const size_t n = points.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    Engine::Node* here = points[i].point.Get();
    const Engine::Node* next = points[(i + 1) % n].point.Get();
    // The modulo closes the loop: with 3 points, point 2 looks at point 0. A pair with a removed
    // node is skipped.
    if (here && next) here->LookAt(next->Position());
  }
}

void Helicopter::SetupPosition() {
  if (points.size() < 2) return;
  if (const Engine::Node* first = points.front().point.Get()) {
    SetPosition(first->Position());
    SetRotation(first->Rotation());
  }
}

void Helicopter::UpdateNextPoint() {
  const int n = static_cast<int>(points.size());
  if (n < 2) return;
  // Incremented before use, so the first leg goes to point 1, not point 0 where the node starts;
  // with 3 points, index 3 wraps to point 0.
  ++nextPointIndex;
  nextPoint = points[static_cast<size_t>(nextPointIndex % n)];
}

void Helicopter::Move() {
  if (points.size() < 2) return;
  const Engine::Node* to = nextPoint.point.Get();
  if (!to) return;  // a removed check point ends the loop
  // The heading is taken now: the point reached faces the one after it.
  const Engine::Quaternion heading = to->Rotation();
  Engine::Tween fly = Base::Move(to->Position(), nextPoint.moveTime);
  fly.SetEase(Engine::Ease::InOutQuad);
  Engine::Tween turn = Base::Rotate(heading, TurnTime);
  turn.SetEase(Engine::Ease::InOutQuad);
  // The target advances before the turn starts, yet the turn still uses the heading captured
  // above. The last callback builds the following leg, so the loop is a chain of sequences, not
  // one repeating tween.
  Sequence({fly, OnFinish([this] { UpdateNextPoint(); }), turn, OnFinish([this] { Move(); })});
}

void Helicopter::Validate() {
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].moveTime < 0) {
      Engine::Log::Warning("Helicopter: check point " + std::to_string(i) + " has moveTime " +
                           std::to_string(points[i].moveTime) + "; using 0.");
      points[i].moveTime = 0;
    }
}

void Helicopter::VisitFields(Engine::FieldVisitor& v) {
  for (CheckPoint& p : points) {
    v("points.point", p.point);
    v("points.moveTime", p.moveTime);
  }
  v("nextPoint.point", nextPoint.point);
  v("nextPoint.moveTime", nextPoint.moveTime);
  v("nextPointIndex", nextPointIndex);
}

}  // namespace Brakka
