#pragma once
// The menu's orbit camera around a target point: orbit with the left button (or
// one finger), pan with the middle button, zoom with the middle button's vertical
// motion, the wheel or a two-finger pinch. Rotation and distance ease toward what
// was asked at zoomDampening per second. Presses that begin on a widget are the
// widget's (see OffUIDrag). Steps run after every frame update (OnAfterFrame),
// on the frame's game time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/camera/OffUIDrag.h"

namespace Engine {
class Node;
}

namespace Brakka {

class CameraOrbit : public Engine::Behaviour {
 public:
  /// The point orbited; when empty, Init makes "Cam Target" `distance` ahead.
  Engine::Ref<Engine::Node> target;
  /// Subtracted from the orbit position.
  Engine::Vector3 targetOffset;
  /// Metres; replaced by the measured distance at Init.
  float distance = 5;
  float maxDistance = 20;
  float minDistance = 0.6f;
  /// Degrees per unit of "Mouse X" / "Mouse Y", times 0.02.
  float xSpeed = 200;
  float ySpeed = 200;
  /// Pitch limits, degrees (positive looks down).
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomRate = 40;
  /// Metres per unit of mouse motion.
  float panSpeed = 0.3f;
  /// Per second: how fast rotation and distance follow what was asked.
  float zoomDampening = 5;
  /// "Mouse X"-like units per pixel of finger motion (the mouse axes count 0.1 a pixel).
  float touchScale = 0.1f;

  // State (yaw and pitch in degrees; distances in metres).
  float xDeg = 0, yDeg = 0;
  float currentDistance = 0, desiredDistance = 0;
  Engine::Quaternion currentRotation, desiredRotation, rotation;
  Engine::Vector3 position;

  CameraOrbit() = default;
  CameraOrbit(const CameraOrbit& o)
      : Behaviour(o),
        target(o.target),
        targetOffset(o.targetOffset),
        distance(o.distance),
        maxDistance(o.maxDistance),
        minDistance(o.minDistance),
        xSpeed(o.xSpeed),
        ySpeed(o.ySpeed),
        yMinLimit(o.yMinLimit),
        yMaxLimit(o.yMaxLimit),
        zoomRate(o.zoomRate),
        panSpeed(o.panSpeed),
        zoomDampening(o.zoomDampening),
        touchScale(o.touchScale) {}

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Limits the wrong way round are swapped, distances kept positive, each with a log line.
  void Validate() override;

  /// Takes the camera's current pose as the orbit's: distance to the target, and
  /// signed yaw and pitch, so the first drag continues from the view as it is.
  void Init();
  /// Wraps once into (-360, 360], then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  /// One frame of orbit input, as OnAfterFrame runs it: `mouseX`, `mouseY`,
  /// `wheel` in axis units, buttons held (off the widgets), `dt` seconds.
  void Step(bool left, bool middle, float mouseX, float mouseY, float wheel, float dt);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnAfterFrame() override;

 private:
  OffUIDrag drag_;
  bool initialised_ = false;
};

}  // namespace Brakka
