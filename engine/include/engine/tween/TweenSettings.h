#pragma once
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

/// Start-up settings of the TweenSystem.
struct TweenSettings {
  /// Tweens and sequences that can be alive at once without allocating: the pools
  /// are sized to these up front. More is allowed (the pool grows, with a
  /// warning), but growing allocates.
  int tweenCapacity = 500;
  int sequenceCapacity = 100;
  /// The curve and clock new tweens and sequences start with.
  Ease defaultEase = Ease::Linear;
  TweenUpdate defaultUpdate = TweenUpdate::GameTime;

  /// Corrects values out of range, logging an error for each; true if none was.
  bool Validate();
};

}  // namespace Engine
