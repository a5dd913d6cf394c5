#pragma once
// A tween's value between its two ends: the lerps, the unclamped slerp, the ease
// curve, and the writing of the built-in kinds to their node. Shared by the step's
// fast lanes and the general path. Private to engine/src/tween.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "tween/TweenCore.h"

namespace Engine {

inline Vector3 AsVector3(const TweenValue& v) { return {v.x, v.y, v.z}; }
inline Quaternion AsQuaternion(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }
inline Color AsColor(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }

inline float LerpValue(float a, float b, float k) { return a + (b - a) * k; }
inline Vector3 LerpVector3(const TweenValue& a, const TweenValue& b, float k) {
  return {LerpValue(a.x, b.x, k), LerpValue(a.y, b.y, k), LerpValue(a.z, b.z, k)};
}
inline Color LerpColor(const TweenValue& a, const TweenValue& b, float k) {
  return {LerpValue(a.x, b.x, k), LerpValue(a.y, b.y, k), LerpValue(a.z, b.z, k), LerpValue(a.w, b.w, k)};
}

// The shortest-way slerp without the clamp of Quaternion::Slerp, so that an
// overshooting ease overshoots a rotation too.
inline Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Quaternion::Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.0f - t, wb = t;
  if (d < 0.9995f) {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin(wa * theta) / s;
    wb = std::sin(wb * theta) / s;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

inline Node* NodeOf(const TweenSlot& t) { return static_cast<Node*>(t.target); }

// The curves other than linear, out of line so that their calls do not cost the
// linear path its registers.
[[gnu::noinline]] inline float Curve(Ease ease, float t) { return EaseValue(ease, t); }
inline float Eased(const TweenSlot& t, float progress) {
  return t.ease == Ease::Linear ? progress : Curve(t.ease, progress);
}

// The built-in kinds, written in place; false for the accessor kinds.
[[gnu::always_inline]] inline bool WriteBuiltIn(const TweenSlot& t, const TweenValues& v, float k) {
  if (t.kind == TweenKind::FloatPointer) {  // the cheapest kind skips the jump table
    *static_cast<float*>(t.target) = LerpValue(t.from, t.to, k);
    return true;
  }
  switch (t.kind) {
    case TweenKind::Position:
      NodeOf(t)->SetPosition(LerpVector3(v.from, v.to, k));
      return true;
    case TweenKind::LocalPosition:
      NodeOf(t)->SetLocalPosition(LerpVector3(v.from, v.to, k));
      return true;
    case TweenKind::PositionAxis: {
      Vector3 p = NodeOf(t)->Position();
      p[t.axis] = LerpValue(t.from, t.to, k);
      NodeOf(t)->SetPosition(p);
      return true;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = NodeOf(t)->LocalPosition();
      p[t.axis] = LerpValue(t.from, t.to, k);
      NodeOf(t)->SetLocalPosition(p);
      return true;
    }
    case TweenKind::Rotation:
      NodeOf(t)->SetRotation(SlerpUnclamped(AsQuaternion(v.from), AsQuaternion(v.to), k));
      return true;
    case TweenKind::LocalRotation:
      NodeOf(t)->SetLocalRotation(SlerpUnclamped(AsQuaternion(v.from), AsQuaternion(v.to), k));
      return true;
    case TweenKind::LocalScale:
      NodeOf(t)->SetLocalScale(LerpVector3(v.from, v.to, k));
      return true;
    default:
      return false;
  }
}

}  // namespace Engine
