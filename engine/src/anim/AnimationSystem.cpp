/*
 * Steps the registered animators and decides how often each is posed. Simulate takes a snapshot of
 * the main camera, derives from it a pose interval of 1, 2 or 4 frames per animator, advances
 * them, and then runs IK for those whose pose is due. States and events move on every simulated
 * frame; only posing and IK are thinned out. The system holds plain pointers, which Add and Remove
 * keep up to date.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {

bool KeepDistance(float& value, float lo, const char* name) {
  if (value >= lo) return true;  // also false for NaN
  Log::Warning(std::string("AnimationSettings: ") + name + " " + std::to_string(value) + " must be at least " +
               std::to_string(lo) + " metres; using " + std::to_string(lo) + ".");
  value = lo;
  return false;
}

}  // namespace

bool AnimationSettings::Validate() {
  bool ok = KeepDistance(halfRateDistance, 0, "halfRateDistance");
  // Has to follow the first check, whose corrected value is its lower bound: 40 and 20 become 40
  // and 40. The call stands before && so that it runs even after a failed check.
  ok = KeepDistance(quarterRateDistance, halfRateDistance, "quarterRateDistance") && ok;
  ok = KeepDistance(viewRadius, 0, "viewRadius") && ok;
  return ok;
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

AnimationSystem::~AnimationSystem() {
  // An animator may outlive the system; with the pointer cleared, its OnDisable does not call
  // Remove on a destroyed object.
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
}

int AnimationSystem::AnimatorCount() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::SetSettings(AnimationSettings settings) {
  settings.Validate();
  settings_ = settings;
}

void AnimationSystem::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) != animators_.end()) return;
  animators_.push_back(&a);
  a.poseTurn_ = nextTurn_++;
}

void AnimationSystem::Remove(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  // Inside Simulate's loops the slot is only emptied, so the indices stay valid; Compact drops the
  // holes afterwards.
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::Compact() {
  std::erase(animators_, nullptr);
  dirty_ = false;
}

// Tests a sphere of viewRadius around the point against the eye's back side and the four side
// planes; there is no far limit.
bool AnimationSystem::InView(Vector3 p) const {
  const Vector3 d = p - view_.position;
  const float z = Vector3::Dot(d, view_.forward);
  const float r = settings_.viewRadius;
  if (z < -r) return false;
  // A side plane through the eye at angle atan(tan) from forward: the point's
  // distance beyond it is (|x| - z tan) / sqrt(1 + tan²); reach holds r times that root.
  if (std::fabs(Vector3::Dot(d, view_.right)) - z * view_.tanX > view_.reachX) return false;
  if (std::fabs(Vector3::Dot(d, view_.up)) - z * view_.tanY > view_.reachY) return false;
  return true;
}

int AnimationSystem::PoseInterval(const Animator& a) const {
  // Without a camera there is nothing to measure against, so every animator is posed each frame.
  if (!view_.present) return 1;
  const Vector3 p = a.GetNode().Position();
  // Compared squared: no square root per animator.
  const float d2 = (p - view_.position).SqrMagnitude() * view_.distanceScale * view_.distanceScale;
  const float half = settings_.halfRateDistance, quarter = settings_.quarterRateDistance;
  if (d2 > quarter * quarter || !InView(p)) return 4;
  if (d2 > half * half) return 2;
  return 1;
}

void AnimationSystem::Simulate(float gameDelta, float /*realDelta*/) {
  if (gameDelta <= 0) return;
  view_ = {};
  if (const Renderer* renderer = world_.FindModule<Renderer>())
    if (const Camera* camera = renderer->MainCamera()) {
      view_.present = true;
      view_.position = camera->GetNode().Position();
      const float halfView = std::tan(Clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f * Deg2Rad);
      // Distances are weighed against a 60 degree view. At 30 degrees the factor is tan 15 / tan
      // 30, about 0.46, so an animator 40 m away is treated as if at about 18.6 m.
      view_.distanceScale = halfView / std::tan(30.0f * Deg2Rad);
      const Quaternion q = camera->GetNode().Rotation();
      view_.forward = q * Vector3::Forward();
      view_.right = q * Vector3::Right();
      view_.up = q * Vector3::Up();
      view_.tanY = halfView;
      view_.tanX = halfView * camera->Aspect();
      view_.reachX = settings_.viewRadius * std::sqrt(1 + view_.tanX * view_.tanX);
      view_.reachY = settings_.viewRadius * std::sqrt(1 + view_.tanY * view_.tanY);
    }
  ++frame_;
  // Indexed loops: event handlers and IK hooks may enable or disable animators.
  iterating_ = true;
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) {
      const unsigned interval = static_cast<unsigned>(PoseInterval(*a));
      // Turns are handed out in sequence by Add, so with interval 4 four neighbours fall due on
      // four different frames and the cost is spread.
      a->poseDue_ = (frame_ + a->poseTurn_) % interval == 0;
      a->Advance(gameDelta);
    }
  // A second pass, so that an IK goal taken from another animator's bone sees that bone after its
  // step.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]; a && a->poseDue_) a->RunIKPass();
  iterating_ = false;
  if (dirty_) Compact();
}

}  // namespace Engine
