#pragma once
// Flies its node for ever around a closed loop of check points; whatever the
// scene hangs under the node rides along. When created it turns every check
// point to face the next (the last faces the first), sits on check point 0 and
// starts the first leg. A leg is a tween sequence: fly to the next point over
// that point's moveTime (in-out quadratic), then turn in 2 s to the heading the
// point had when the leg began (it faces the following point). With fewer than
// two points it neither moves nor is placed. Game time: the loop stops while
// paused; disabling or removing the node kills the sequence for good.
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/Base.h"

namespace Engine {
class Node;
}

namespace Brakka {

struct CheckPoint {
  /// Position and, after set-up, heading of the check point.
  Engine::Ref<Engine::Node> point;
  /// Seconds of the flight to this point.
  float moveTime = 5;
};

class Helicopter : public Vessik::Core::Base {
 public:
  /// Seconds of the turn after each arrival.
  static constexpr float TurnTime = 2;

  /// The loop in flying order; the first follows the last.
  std::vector<CheckPoint> points;
  /// The check point being flown to.
  CheckPoint nextPoint;
  /// Grows by one per leg; the point used is this index modulo the number of points.
  int nextPointIndex = 0;

  void UpdatePointsRotation();
  void SetupPosition();
  void UpdateNextPoint();
  /// Builds the sequence of the next leg.
  void Move();

  void VisitFields(Engine::FieldVisitor& v) override;
  /// A negative moveTime is set to 0 (the leg is flown at once), with a warning.
  void Validate() override;

 protected:
  void OnCreate() override;
};

}  // namespace Brakka
