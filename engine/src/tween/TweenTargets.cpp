// What a tween reads when it starts and writes as it plays, for every kind of
// target: floats, node poses, accessors and text.
#include "tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tween/TextReveal.h"
#include "tween/TweenInterpolation.h"

namespace Engine {

void TweenCore::Start(uint32_t i) {
  // Set before the getters run: one that completes this very tween would otherwise start it again.
  states_[i].started = true;
  TweenSlot& t = tweens_[i];
  TweenValues& v = values_[i];
  switch (t.kind) {
    case TweenKind::FloatPointer:
      // Read at the start, not when the tween was made, so it leaves from whatever value the
      // target has by then.
      t.from = *static_cast<float*>(t.target);
      break;
    case TweenKind::Position:
    case TweenKind::LocalPosition: {
      const Vector3 p = t.kind == TweenKind::Position ? NodeOf(t)->Position() : NodeOf(t)->LocalPosition();
      v.from = {p.x, p.y, p.z, 0};
      break;
    }
    case TweenKind::PositionAxis:
      t.from = NodeOf(t)->Position()[t.axis];
      break;
    case TweenKind::LocalPositionAxis:
      t.from = NodeOf(t)->LocalPosition()[t.axis];
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const Quaternion q = t.kind == TweenKind::Rotation ? NodeOf(t)->Rotation() : NodeOf(t)->LocalRotation();
      v.from = {q.x, q.y, q.z, q.w};
      break;
    }
    case TweenKind::LocalScale: {
      const Vector3 s = NodeOf(t)->LocalScale();
      v.from = {s.x, s.y, s.z, 0};
      break;
    }
    case TweenKind::Text:
      // Shown counts are 0 or more, so -1 makes the first write call the setter even for 0
      // characters.
      t.from = -1;  // nothing shown yet
      break;
    // The getters are user code: write through the index afterwards.
    case TweenKind::FloatAccessor: {
      const float value = extras_[i].getFloat();
      tweens_[i].from = value;
      break;
    }
    case TweenKind::ColorAccessor: {
      const Color c = extras_[i].getColor();
      values_[i].from = {c.r, c.g, c.b, c.a};
      break;
    }
    case TweenKind::AlphaAccessor: {
      const float a = extras_[i].getColor().a;
      tweens_[i].from = a;
      break;
    }
  }
}

void TweenCore::Write(uint32_t i, float k, bool atEnd) {
  // Tested before anything below casts the target or calls into it.
  if (states_[i].targetGone) return;
  const TweenSlot& t = tweens_[i];
  const TweenValues& v = values_[i];
  if (!atEnd) {
    if (!WriteBuiltIn(t, v, k)) WriteAccessor(i, k, false);
    return;
  }
  // The end is written as stored, since a lerp at 1 can miss it: from 100000000 to 1, the float
  // difference rounds to -100000000 and the sum is 0. The ease has no say here either.
  switch (t.kind) {
    case TweenKind::FloatPointer:
      *static_cast<float*>(t.target) = t.to;
      return;
    case TweenKind::Position:
      NodeOf(t)->SetPosition(AsVector3(v.to));
      return;
    case TweenKind::LocalPosition:
      NodeOf(t)->SetLocalPosition(AsVector3(v.to));
      return;
    case TweenKind::PositionAxis: {
      Vector3 p = NodeOf(t)->Position();
      p[t.axis] = t.to;
      NodeOf(t)->SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = NodeOf(t)->LocalPosition();
      p[t.axis] = t.to;
      NodeOf(t)->SetLocalPosition(p);
      return;
    }
    case TweenKind::Rotation:
      NodeOf(t)->SetRotation(AsQuaternion(v.to));
      return;
    case TweenKind::LocalRotation:
      NodeOf(t)->SetLocalRotation(AsQuaternion(v.to));
      return;
    case TweenKind::LocalScale:
      NodeOf(t)->SetLocalScale(AsVector3(v.to));
      return;
    default:
      WriteAccessor(i, 1.0f, true);
      return;
  }
}

void TweenCore::WriteAccessor(uint32_t i, float k, bool atEnd) {
  TweenSlot& t = tweens_[i];
  const TweenValues& v = values_[i];
  TweenExtras& x = extras_[i];
  switch (t.kind) {
    case TweenKind::FloatAccessor:
      x.setFloat(atEnd ? t.to : LerpValue(t.from, t.to, k));
      return;
    case TweenKind::ColorAccessor:
      x.setColor(atEnd ? AsColor(v.to) : LerpColor(v.from, v.to, k));
      return;
    case TweenKind::AlphaAccessor: {
      const float a = atEnd ? t.to : LerpValue(t.from, t.to, k);
      x.setColor(x.getColor().WithAlpha(a));
      return;
    }
    case TweenKind::Text: {
      const int total = static_cast<int>(t.to);
      // With 10 characters, a k of 0.37 gives 3.7 and so 3. An overshooting ease may ask for 11 or
      // for -1; the clamp keeps the count within 0 to 10.
      const int shown =
          atEnd ? total : std::clamp(static_cast<int>(std::floor(k * static_cast<float>(total))), 0, total);
      // For text, from holds the count last shown, so the setter is called only when the number of
      // characters changes.
      if (static_cast<float>(shown) == t.from) return;
      // Stored before the call, because the setter is user code and may grow the pools, which
      // would leave t dangling.
      t.from = static_cast<float>(shown);
      // The count is of visible characters, so PrefixBytes turns it into a length in bytes. The
      // view points into the tween's own text, so a setter that wants to keep it has to copy it.
      x.setText(std::string_view(x.text).substr(0, TextReveal::PrefixBytes(x.text, shown)));
      return;
    }
    default:
      return;
  }
}

}  // namespace Engine
