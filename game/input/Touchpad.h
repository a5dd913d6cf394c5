#pragma once
// A look area for touch screens: a finger dragged over it becomes look deltas.
// It holds values only; the permanent panel copies them into the shared input.
//
// One finger owns the pad at a time (the first to touch it); other fingers on it
// are ignored until that one lifts. Drags stay with the pad when the finger
// slides off it. Each drag is handed out once per reader: a frame without a new
// drag reads 0, and two drags with the same delta both count.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace Brakka {

class Touchpad : public Engine::Behaviour,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IDragHandler {
 public:
  /// Look delta per dragged pixel and unit of sensitivity.
  static constexpr float DragScale = 0.0061f;

  /// Look sensitivity while not aiming.
  float _sensitivity = 20;
  /// Look sensitivity while aiming.
  float _scopeSensitivity = 6;
  /// Take both sensitivities from the saved settings at creation.
  bool _saveData = false;
  /// A finger (or the mouse) is down on the pad.
  bool _isPressed = false;
  /// The look delta of the last drag, not yet handed out when its pending flag is set.
  float _horizontalValue = 0, _verticalValue = 0;
  float _currentSensitivity = 20;

  bool IsPressed() const { return _isPressed; }
  /// The last drag's look delta the first time it is read, 0 after that until the next drag.
  float HorizontalValue();
  float VerticalValue();

  void OnPlayerAimActivated() { _currentSensitivity = _scopeSensitivity; }
  void OnPlayerAimDeactivated() { _currentSensitivity = _sensitivity; }

  void OnPointerDown(const Engine::PointerEvent& e) override;
  void OnPointerUp(const Engine::PointerEvent& e) override;
  void OnDrag(const Engine::PointerEvent& e) override;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("_sensitivity", _sensitivity);
    v("_scopeSensitivity", _scopeSensitivity);
    v("_saveData", _saveData);
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  /// A hidden pad hears no release: it lets go of its finger and forgets the last drag.
  void OnDisable() override;

 private:
  void Release();

  int _pointerId = 0;  // the owning finger while _isPressed
  bool _horizontalPending = false, _verticalPending = false;
};

}  // namespace Brakka
