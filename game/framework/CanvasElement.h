#pragma once
// A screen or HUD panel shown and hidden as a whole, with hooks at the start and
// end of each transition. The finishing hooks wait on real time, so screens open
// and close while the game is paused. Derived elements subscribe Show or Hide to
// catalogue events in Subscribe and remove them in Unsubscribe; the scene's
// CanvasManager calls both.
//
// States: hidden (inactive) -> Show -> showing -> (showTime) -> shown;
// shown or showing -> Hide -> hiding -> (hideTime) -> hidden. Show while hiding
// cancels the hide; Hide while hidden does nothing.
#include "engine/core/Routine.h"
#include "game/framework/Base.h"

namespace Vessik::UI {

class CanvasElement : public Vessik::Core::Base {
 public:
  /// Real seconds from the start of showing until OnFinishShowing.
  float showTime = 0;
  /// Real seconds from the start of hiding until the element is deactivated.
  float hideTime = 0;
  /// The pending finish routines; null when none is pending.
  Engine::RoutineHandle showRoutine, hideRoutine;

  CanvasElement() = default;
  CanvasElement(const CanvasElement& o) : Base(o), showTime(o.showTime), hideTime(o.hideTime) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    v("showTime", showTime);
    v("hideTime", hideTime);
  }

  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  virtual void OnStartShowing() {}
  virtual void OnFinishShowing() {}
  virtual void OnStartHiding() {}
  virtual void OnFinishHiding() {}

  void Show();
  void InstantShow();
  void Hide();
  void InstantHide();
  void StopShowRoutine();
  void StopHideRoutine();

 protected:
  /// Also unsubscribes: a manager higher up may be removed after its elements,
  /// and a listener left in a catalogue event would outlive its object.
  void OnDestroy() override { Unsubscribe(); }

 private:
  Engine::Routine FinishShowing();
  Engine::Routine FinishHiding();
};

/// Wires every canvas element below its node: at creation each is activated, its
/// Subscribe runs, and it is deactivated (so every element starts hidden and
/// subscribed, its own creation step done); at removal each Unsubscribe runs.
class CanvasManager : public Vessik::Core::Base {
 public:
  /// Every element below this node, inactive ones included; collected at creation.
  std::vector<Engine::Ref<CanvasElement>> canvasElements;

  CanvasManager() = default;
  CanvasManager(const CanvasManager& o) : Base(o) {}

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Vessik::UI
