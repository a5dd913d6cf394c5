#pragma once
// One state of the third-person camera rig's small state machine. The rig owns
// its states for its whole life and feeds them: OnEnter and OnExit when it
// switches (TPSCamera::ChangeState), OnUpdate once per frame after every other
// per-frame update. A state holds only its back-reference and its own numbers.

namespace Brakka {

class TPSCamera;

class CameraState {
 public:
  explicit CameraState(TPSCamera& rig) : tpsCamera(&rig) {}
  CameraState(const CameraState&) = delete;
  CameraState& operator=(const CameraState&) = delete;
  virtual ~CameraState() = default;

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  /// The state's class name, for the rig's state-change log.
  virtual const char* Name() const = 0;

 protected:
  TPSCamera* tpsCamera;
};

}  // namespace Brakka
