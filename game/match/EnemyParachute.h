#pragma once
// A soldier arriving by parachute. Before its first frame it picks one of the
// scene's soldier templates by name (Name, drawn from the seeded game sequence;
// templates may be inactive), copies its facing from the scene object
// "rot (20,0,0)" every frame, and drifts every frame by (xVal, 0, 0.1) metres in
// world axes while its rigid body falls (two falls in three drift to +x). The
// canopy's animator gets "open" 12 to 14 game seconds after the start.
//
// On the first frame its ground probe hits something it lands: it shuffles the
// chosen template's patrol route with six random exchanges, spawns a copy of the
// template where it stands (a soldier that then runs on its own), and strips its
// falling parts (its first two children, animator, capsule, body and this
// component); a node with nothing else left is removed.
//
// The drift is per frame, not scaled by the frame time, and holds still while
// the game is paused. The probe: a sphere of `radius` from 1 m above the node
// along its up axis, cast 1.2 m straight down on the layers casts hit by
// default; keep the parachutist itself on a layer they skip (IgnoreQueries).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
class Node;
}  // namespace Engine

namespace Brakka {
class EnemyBehaviour;
}

class EnemyParachute : public Engine::Behaviour {
 public:
  /// The scene object whose rotation the parachutist copies.
  static constexpr const char* RotName = "rot (20,0,0)";
  /// Exchanges made in the chosen route on landing.
  static constexpr int Exchanges = 6;

  /// The chosen template's soldier behaviour.
  Engine::Ref<Brakka::EnemyBehaviour> enemyBehaviour;
  /// Names of the soldier templates to choose from.
  std::vector<std::string> Name;
  /// The chosen soldier template.
  Engine::Ref<Engine::Node> Enemy;
  Engine::Ref<Engine::Node> rot;
  /// This frame's ground probe hit something.
  bool isGrounded = false;
  /// Metres.
  float radius = 0.3f;
  /// The canopy's animator, with the bool "open".
  Engine::Ref<Engine::Animator> Parachute01;
  /// Sideways drift, metres a frame (drawn at start).
  float xVal = 0;
  /// 0 draws a drift to -x, 1 or 2 one to +x (drawn at start).
  int xRange = 0;
  /// Still falling.
  bool inAir = true;

  /// The soldier copy that took over on landing, if any.
  Engine::Ref<Engine::Node> Landed() const { return landed_; }

  bool CheckGrounded() const;
  /// One random exchange of two destinations in enemyBehaviour's patrol route.
  void ExcPoint();
  Engine::Routine openAfter(float seconds);

  void VisitFields(Engine::FieldVisitor& v) override;
  /// A probe radius at or below 0 is set back to 0.3 m, with a warning.
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Land();

  Engine::Ref<Engine::Node> landed_;
};
