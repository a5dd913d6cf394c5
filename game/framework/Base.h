#pragma once
// The base of the game's behaviours that animate themselves (the player, the
// enemies, the camera, every screen element). It keeps a private list of running
// tween sequences addressed by string id, and short-hands to read, set and tween
// its own transform, opacity and colour, and to run an action after a delay.
//
// The usual pattern: kill a sequence by id, then start a new one and give it that
// id, so at most one sequence per id runs on this object.
//
//   KillSequence("crouch", false);
//   Sequence({MoveLocalY(1.2f, 0.25f)}).SetId("crouch");
//
// Sequences of objects on the "UI" layer run on real time, so screens keep
// animating while the game is paused. Disabling the object kills its sequences
// where they stand. A derived class that overrides OnDisable must call
// Base::OnDisable.
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}

namespace Vessik::Core {

class Base : public Engine::Behaviour {
 public:
  Base() = default;
  /// A copy starts with no sequences: they belong to the original.
  Base(const Base& o) : Engine::Behaviour(o) {}

  /// Sequences started through Sequence() and not killed yet, in start order.
  std::vector<Engine::Sequence> sequences;

  // --- sequences ---------------------------------------------------------------------
  /// A new sequence of `tweens`, in order, listed here until it is killed (it
  /// kills itself on completion). It starts playing on its own; set its id next.
  virtual Engine::Sequence Sequence(std::initializer_list<Engine::Tween> tweens);
  virtual void PauseSequence(std::string_view id);
  virtual void PauseSequences();
  virtual void ResumeSequence(std::string_view id);
  virtual void ResumeSequences();
  /// Kills every listed sequence with this id, from the last to the first; with
  /// `complete` each first jumps to its end state.
  virtual void KillSequence(std::string_view id, bool complete);
  virtual void KillSequences(bool complete);
  virtual bool ContainsSequence(std::string_view id) const;
  virtual bool IsAnySequenceRunning() const;
  /// A stand-alone sequence that only waits; meant as an element of Sequence().
  /// Sequence() takes its wait over and kills it (its handle then reads
  /// inactive): one sequence per wait-then-call instead of three.
  virtual Engine::Tween Delay(float delay);
  /// A stand-alone sequence that only calls `callback`; meant as the last element
  /// (taken over by Sequence() like Delay's).
  virtual Engine::Tween OnFinish(Engine::TweenAction callback);

  // --- delayed actions -------------------------------------------------------------------
  /// Runs `action` on the first frame at which `delay` seconds have passed
  /// (strictly): a delay of 0 runs it on the next frame. Real time when
  /// `timeIndependent`, else game time (frozen at time scale 0).
  Engine::RoutineHandle DelayAction(float delay, std::function<void()> action, bool timeIndependent);
  Engine::Routine DelayRoutine(float delay, std::function<void()> action, bool timeIndependent);

  // --- hierarchy -------------------------------------------------------------------------
  void Unparent();
  void SetSiblingIndex(int index);
  void Activate();
  void Deactivate();

  // --- position (a rect reads and writes its anchored position; z fails on a rect) -------
  virtual Engine::Vector3 GetPosition() const;
  virtual float GetPositionX() const { return GetPosition().x; }
  virtual float GetPositionY() const { return GetPosition().y; }
  virtual float GetPositionZ() const;
  virtual Engine::Vector3 GetLocalPosition() const;
  virtual float GetLocalPositionX() const { return GetLocalPosition().x; }
  virtual float GetLocalPositionY() const { return GetLocalPosition().y; }
  virtual float GetLocalPositionZ() const;
  virtual void SetPosition(Engine::Vector3 p);
  virtual void SetPositionX(float x);
  virtual void SetPositionY(float y);
  virtual void SetPositionZ(float z);
  virtual void SetLocalPosition(Engine::Vector3 p);
  virtual void SetLocalPositionX(float x);
  virtual void SetLocalPositionY(float y);
  virtual void SetLocalPositionZ(float z);

  // --- rotation (degrees) ------------------------------------------------------------------
  virtual Engine::Quaternion GetRotation() const;
  virtual Engine::Quaternion GetLocalRotation() const;
  virtual Engine::Vector3 GetEulerRotation() const;
  virtual Engine::Vector3 GetLocalEulerRotation() const;
  virtual float GetRotationX() const { return GetEulerRotation().x; }
  virtual float GetRotationY() const { return GetEulerRotation().y; }
  virtual float GetRotationZ() const { return GetEulerRotation().z; }
  virtual float GetLocalRotationX() const { return GetLocalEulerRotation().x; }
  virtual float GetLocalRotationY() const { return GetLocalEulerRotation().y; }
  virtual float GetLocalRotationZ() const { return GetLocalEulerRotation().z; }
  virtual void SetRotation(Engine::Quaternion q);
  virtual void SetRotation(Engine::Vector3 euler);
  virtual void SetLocalRotation(Engine::Quaternion q);
  virtual void SetLocalRotation(Engine::Vector3 euler);
  virtual void SetRotationX(float x);
  virtual void SetRotationY(float y);
  virtual void SetRotationZ(float z);
  virtual void SetLocalRotationX(float x);
  virtual void SetLocalRotationY(float y);
  virtual void SetLocalRotationZ(float z);

  // --- scale (always local) ------------------------------------------------------------------
  virtual Engine::Vector3 GetScale() const;
  virtual float GetScaleX() const { return GetScale().x; }
  virtual float GetScaleY() const { return GetScale().y; }
  virtual float GetScaleZ() const { return GetScale().z; }
  virtual void SetScale(Engine::Vector3 s);
  virtual void SetScale(float uniform) { SetScale(Engine::Vector3(uniform, uniform, uniform)); }
  virtual void SetScale(float x, float y, float z) { SetScale(Engine::Vector3(x, y, z)); }
  virtual void SetScaleX(float x);
  virtual void SetScaleY(float y);
  virtual void SetScaleZ(float z);

  // --- tweens of this object (returned to the caller, normally passed to Sequence) ----------
  virtual Engine::Tween Move(Engine::Vector3 end, float duration);
  virtual Engine::Tween MoveX(float end, float duration);
  virtual Engine::Tween MoveY(float end, float duration);
  virtual Engine::Tween MoveZ(float end, float duration);
  virtual Engine::Tween MoveLocal(Engine::Vector3 end, float duration);
  virtual Engine::Tween MoveLocalX(float end, float duration);
  virtual Engine::Tween MoveLocalY(float end, float duration);
  virtual Engine::Tween MoveLocalZ(float end, float duration);
  virtual Engine::Tween Rotate(Engine::Quaternion end, float duration);
  virtual Engine::Tween Rotate(Engine::Vector3 endEuler, float duration);
  virtual Engine::Tween RotateX(float end, float duration);
  virtual Engine::Tween RotateY(float end, float duration);
  virtual Engine::Tween RotateZ(float end, float duration);
  virtual Engine::Tween RotateLocal(Engine::Quaternion end, float duration);
  virtual Engine::Tween RotateLocal(Engine::Vector3 endEuler, float duration);
  virtual Engine::Tween RotateLocalX(float end, float duration);
  virtual Engine::Tween RotateLocalY(float end, float duration);
  virtual Engine::Tween RotateLocalZ(float end, float duration);
  virtual Engine::Tween Scale(Engine::Vector3 end, float duration);
  virtual Engine::Tween Scale(float uniform, float duration) {
    return Scale(Engine::Vector3(uniform, uniform, uniform), duration);
  }
  virtual Engine::Tween ScaleX(float end, float duration);
  virtual Engine::Tween ScaleY(float end, float duration);
  virtual Engine::Tween ScaleZ(float end, float duration);

  // --- opacity and colour of this object's Image, or else its Text ---------------------------
  virtual Engine::Tween Fade(float end, float duration);
  virtual float GetFade() const;
  virtual void SetFade(float fade);
  virtual Engine::Tween Color(Engine::Color end, float duration);
  virtual Engine::Color GetColor() const;
  virtual void SetColor(Engine::Color color);

 protected:
  void OnDisable() override;

 private:
  Engine::RectTransform* Rect() const;
  bool RefuseZOnRect(const char* what) const;
  Engine::Tween RectMove(Engine::Vector2 end, float duration);
};

}  // namespace Vessik::Core
