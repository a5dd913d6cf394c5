#pragma once
// The opening of a match: the player rides the transport plane, jumps out when
// the plane passes the jump point (or earlier, on the player's own jump
// request), falls on a rigid body, opens the parachute after a delay, steers the
// descent with its own stick and, on touchdown, gets normal walking control back
// while the danger zone switches on. Some seconds after the jump point the plane
// is removed and one more object is shown.
//
// The plane is moved by something else (PlaneFlight in the test location); this
// controller only reads its world z. Everything it touches is a scene object set
// by the scene builder; a missing one is skipped.
//
// States, fed by the plane's position, the jump request, the canopy timer and the
// player animator's "IsGrounded" (which the player character keeps up to date):
//
//   InPlane --(plane z > jumpZ, or a jump request)--> FreeFall
//   FreeFall --(openDelay game seconds)--> UnderCanopy
//   UnderCanopy --("IsGrounded")--> Landed
//
// A player who touches the ground while still in free fall lands on the first
// grounded frame after the canopy has opened.
//
// Steering is a per-frame step in world axes, not scaled by the frame time
// (full right deflection: 0.5 m along x a frame; full forward: 0.2 m along z a
// frame); it stops while the game is paused. The stick's value is used when it
// is deflected, otherwise the movement keys (InputController), so the desktop
// steers with the same keys it walks with. Timers are game seconds.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
class CharacterController;
class Node;
class Rigidbody;
}  // namespace Engine

class DescentJoystick;

class airManager : public Engine::Behaviour {
 public:
  enum class DropState { InPlane, FreeFall, UnderCanopy, Landed };

  // --- scene objects ---------------------------------------------------------------------
  /// Hidden on touchdown.
  Engine::Ref<Engine::Node> runKit;
  /// Shown ectDelay seconds after the plane is removed.
  Engine::Ref<Engine::Node> ECT;
  /// The descent's stick: shown at the jump, hidden on touchdown.
  Engine::Ref<DescentJoystick> joyStick;
  /// The on-foot movement stick's object: hidden at the jump, shown on touchdown.
  Engine::Ref<Engine::Node> joyStickMain;
  /// Forced active every frame.
  Engine::Ref<Engine::Node> AlwaysActive;
  Engine::Ref<Engine::Node> AlwaysActive2;
  /// Hidden planeRemoveDelay seconds after the plane passed the jump point (the
  /// plane). It must not be this controller's own node, or ECT is never shown.
  Engine::Ref<Engine::Node> airManagerObj;
  /// Pinned to the world origin every frame.
  Engine::Ref<Engine::Node> StayOnPlace;
  Engine::Ref<Engine::Node> StayOnPlace2;
  /// The plane; its world z decides the jump.
  Engine::Ref<Engine::Node> aPlane;
  /// On touchdown mainCamera is moved to this node's position.
  Engine::Ref<Engine::Node> Obj_transform;
  Engine::Ref<Engine::Node> mainCamera;
  /// The danger zone's node; activated on touchdown.
  Engine::Ref<Engine::Node> Zone;
  /// The on-foot control panel: hidden 0.3 s after the start while the player is
  /// still in the plane, shown at the jump.
  Engine::Ref<Engine::Node> InputUI;
  /// The canopy, with an Animator holding the bool "open": hidden at the start,
  /// shown at the jump, opened openDelay later, hidden on touchdown.
  Engine::Ref<Engine::Node> Parachute01;
  /// The in-plane interface; hidden at the jump.
  Engine::Ref<Engine::Node> AirUI;
  /// The third-person camera rig: hidden 0.3 s after the start while the player
  /// is still in the plane, shown at the jump.
  Engine::Ref<Engine::Node> PlayerCameraRig;
  /// The camera used in the plane; hidden at the jump.
  Engine::Ref<Engine::Node> Cam;
  /// The player's node: a Rigidbody (the fall), a CharacterController (off from
  /// the start until touchdown) and the player's Animator.
  Engine::Ref<Engine::Node> Player;
  /// The seat point in the plane.
  Engine::Ref<Engine::Node> target;
  /// Optional: the collider the falling body lands on (a CharacterController is
  /// no body shape), a child of the player shown at the jump and hidden on
  /// touchdown together with the body.
  Engine::Ref<Engine::Node> fallCollider;

  // --- tuning ----------------------------------------------------------------------------
  /// World z of the plane past which the player jumps, metres.
  float jumpZ = 200;
  /// Game seconds from the start until the camera rig and the controls hide.
  float hideDelay = 0.3f;
  /// Game seconds from the jump until the canopy opens.
  float openDelay = 2.5f;
  /// Game seconds from the plane passing jumpZ until airManagerObj hides.
  float planeRemoveDelay = 10;
  /// Game seconds from then until ECT shows.
  float ectDelay = 1.598f;
  /// Linear drag of the player's body in free fall and under the canopy.
  float fallDrag = 0.6f;
  float canopyDrag = 1;
  /// Debug switch: logs this controller's state changes (info level).
  bool logStateChanges = false;

  // --- state -----------------------------------------------------------------------------
  /// The player is still in the plane.
  bool inPlane = true;
  /// The canopy is open and the player has not landed yet.
  bool plane = false;

  DropState State() const { return state_; }
  static const char* StateName(DropState s);

  /// The jump out of the plane; only the first call acts.
  void onAirJump();
  /// The touchdown; only acts under an open canopy.
  void Grouded();
  /// The player's own early jump (Events::JumpRequested while in the plane and not paused).
  void OnJumpRequested();

  Engine::Routine AfterSec(float seconds);
  Engine::Routine openAfter(float seconds);
  Engine::Routine onPlaneDestroy(float seconds);
  Engine::Routine ECTEnable(float seconds);

  void VisitFields(Engine::FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ChangeState(DropState next);
  bool PlayerGrounded() const;
  void Steer();
  Engine::Rigidbody* Body() const;
  Engine::CharacterController* Controller() const;
  Engine::Animator* PlayerAnimator() const;

  DropState state_ = DropState::InPlane;
  bool planeRemovalStarted_ = false;
  bool subscribed_ = false;
};
