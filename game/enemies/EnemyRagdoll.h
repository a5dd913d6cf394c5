#pragma once
// The body a killed soldier falls as, when its death settings ask for a ragdoll:
// at GoLimp the skeleton's bones get rigid bodies (a box for the hips and the
// chest, a ball for the head, capsules for the upper and lower limbs) joined by
// cone-twist joints (neck, shoulders, hips, waist) and hinges (elbows, knees) with
// human limits, starting from the pose the body had when it died. Nothing of it
// exists while the soldier lives, so it costs nothing and touches no one then.
// The parts are on the IgnoreQueries layer (bullets and sight lines pass them) and
// do not collide with hit zones, which fall on their own beside the body.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class EnemyRagdoll : public Engine::Behaviour {
 public:
  /// The bones, by the names of HumanoidFigure: Hips, Chest, HeadBone, then the left
  /// and right upper arm, forearm, thigh and shin; and each limb's far end (the
  /// forearm, hand, shin and foot bones) for its length.
  enum Part {
    Hips,
    Chest,
    Head,
    LeftUpperArm,
    LeftForearm,
    RightUpperArm,
    RightForearm,
    LeftThigh,
    LeftShin,
    RightThigh,
    RightShin,
    PartCount
  };
  std::array<Engine::Ref<Engine::Node>, PartCount> parts;
  std::array<Engine::Ref<Engine::Node>, PartCount> ends;
  /// Kilograms of the whole body, shared among the parts.
  float mass = 70;
  /// A look-only node the hands held (the gun's mesh): let go of at GoLimp, it
  /// falls as a box of its own size. Empty: nothing.
  Engine::Ref<Engine::Node> held;

  EnemyRagdoll() = default;
  EnemyRagdoll(const EnemyRagdoll& o) : Behaviour(o), parts(o.parts), ends(o.ends), mass(o.mass), held(o.held) {}

  /// Hands the bones to physics; again does nothing.
  void GoLimp();
  bool IsLimp() const { return limp_; }

  void VisitFields(Engine::FieldVisitor& v) override;

 private:
  bool limp_ = false;
};

}  // namespace Brakka
