#pragma once
// The movement stick of the touch scheme: a round base that catches touches and a
// knob that follows the finger, clamped to the base's circle. It holds values
// only; the on-foot panel copies them into the shared input.
//
// Put it on the base's node (or above it). The knob is a child of the base
// anchored at the base's centre, and the base's pivot is its centre: values are
// the finger's offset from there over the base's radius.
//
// Running: the finger pushed above the top of the circle, within a central band
// two thirds of the base wide. The test is made on the finger's own position,
// before it is clamped to the circle, so pushing past the rim is what runs.
//
// One finger owns the stick (the first to touch it) and keeps it when it slides
// off the base; other fingers on the base are ignored.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Image;
}

namespace Brakka {

class VirtualJoystick : public Engine::Behaviour,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IDragHandler {
 public:
  /// The circular base; must catch touches.
  Engine::Ref<Engine::Image> _imgBackground;
  /// The knob, moved under the finger.
  Engine::Ref<Engine::Image> _imgJoystick;
  /// The base's width in canvas units, measured at start.
  float _backgroundWidth = 0;
  /// The stick's radius: half the width.
  float _backgroundHalfWidth = 0;
  /// Half-width of the run band: a third of the width.
  float _minBackgroundRunWidth = 0;
  /// The finger relative to the base's centre, after clamping to the circle.
  float _fingerPositionX = 0, _fingerPostionY = 0;
  /// Stick deflection, -1..1 each; the pair never leaves the unit circle.
  float HorizontalValue = 0, VerticalValue = 0;
  /// The finger is in the run zone.
  bool IsRun = false;

  void OnPointerDown(const Engine::PointerEvent& e) override;
  void OnPointerUp(const Engine::PointerEvent& e) override;
  void OnDrag(const Engine::PointerEvent& e) override;

  /// Back to rest: no run, values 0, the knob at the centre.
  void ResetStick();

  void VisitFields(Engine::FieldVisitor& v) override {
    v("_imgBackground", _imgBackground);
    v("_imgJoystick", _imgJoystick);
  }

 protected:
  void OnStart() override;
  /// A hidden stick hears no release: it lets go at once.
  void OnDisable() override;

 private:
  void Measure();
  void MoveTo(Engine::Vector2 screenPoint);

  bool _held = false;
  int _pointerId = 0;
};

}  // namespace Brakka
