/*
 * Makes the humanoid's animation clips from numbers in code instead of loading them. A public
 * function builds its clip on the first call, keeps it in a function-local static and returns that
 * same clip from then on. Make creates the clip and passes it to a callback that writes rotation
 * keys by bone name and, for the legs, hip offsets. The leg clips key hips, spine and legs while
 * the player's upper-body clips key chest, neck and arms, so the two sets share no bone and can
 * play in layers; the zombie's clips key both.
 */
#include "game/scenes/HumanoidClips.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "game/scenes/HumanoidFigure.h"

namespace Brakka::HumanoidClips {

using Engine::AnimationClip;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// t is clip time, not a fraction of the length. euler is in degrees: a negative x swings a thigh
// forward and a positive x folds a knee.
struct Key {
  float t;
  Vector3 euler;
};

Clip Make(const char* name, float length, const std::function<void(AnimationClip&)>& keys) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  // Set before the callback runs, because Gait reads c.length to place its keys.
  c->length = length;
  keys(*c);
  return c;
}

void Track(AnimationClip& c, const char* bone, std::initializer_list<Key> keys) {
  for (const Key& k : keys) c.Key(bone, k.t, k.euler);
}

// A leg's swing through one stride: the thigh forward at `phase`, back half a
// stride later, the knee folding as the foot comes through.
void Stride(AnimationClip& c, const char* side, float phase, float swing, float knee, float length) {
  const std::string thigh = std::string(side) + "Thigh", shin = std::string(side) + "Shin",
                    foot = std::string(side) + "Foot";
  // Turns a point f of the leg's own stride into clip time. With phase 0.5 and length 1, f = 0
  // lands at 0.5, while f = 0.5 reaches 1 and wraps to 0, so the keys are not added in time order.
  auto at = [&](float f) {
    float t = phase + f;
    while (t >= 1) t -= 1;
    return t * length;
  };
  // Sampled at eight points of the stride; the wrap key closes the loop.
  constexpr int kSteps = 8;
  struct P {
    float thigh, shin, foot;
  } pose[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const float f = static_cast<float>(i) / kSteps;  // 0: leg forward, 0.5: leg back
    const float s = std::cos(f * 6.2831853f);
    // Knee bends most while the leg swings forward again (the second half).
    const float lift = f > 0.5f ? std::sin((f - 0.5f) * 2 * 3.14159265f) : 0.15f * std::sin(f * 2 * 3.14159265f);
    // With swing 24 and knee 50 the thigh goes from -24 in front to 24 behind, and the shin is at
    // 12.5 at f = 0.25 and peaks at 55 at f = 0.75. The constant 5 keeps the knee from going quite
    // straight.
    pose[i] = {-swing * s, 5 + knee * lift, -8 * s};
  }
  std::vector<std::pair<float, P>> keys;
  for (int i = 0; i <= kSteps; ++i) keys.push_back({at(static_cast<float>(i) / kSteps), pose[i]});
  for (auto& [t, p] : keys) {
    c.Key(thigh, t, Vector3(p.thigh, 0, 0));
    c.Key(shin, t, Vector3(p.shin, 0, 0));
    c.Key(foot, t, Vector3(p.foot, 0, 0));
  }
  // The track must hold a key at 0 and at the end: add both from the pose at that phase.
  const float f0 = 1 - phase;
  // Picks the sample nearest to the clip's start: phase 0 gives index 8, which the modulo folds to
  // 0, and phase 0.5 gives 4, the leg at its back. A phase that is no multiple of an eighth is
  // rounded to a neighbouring pose.
  const P& p0 = pose[static_cast<int>(f0 * kSteps + 0.5f) % kSteps];
  for (float t : {0.0f, length}) {
    c.Key(thigh, t, Vector3(p0.thigh, 0, 0));
    c.Key(shin, t, Vector3(p0.shin, 0, 0));
    c.Key(foot, t, Vector3(p0.foot, 0, 0));
  }
}

void Gait(AnimationClip& c, float swing, float knee, float lean, float bob) {
  Stride(c, "Left", 0, swing, knee, c.length);
  Stride(c, "Right", 0.5f, swing, knee, c.length);
  const float L = c.length;
  Track(c, "Hips", {{0, {0, 6, 0}}, {L * 0.5f, {0, -6, 0}}, {L, {0, 6, 0}}});
  Track(c, "Spine", {{0, {lean, -4, 0}}, {L * 0.5f, {lean, 4, 0}}, {L, {lean, -4, 0}}});
  // Two dips per stride: the hips are lowest at the start and half way, when the legs are spread
  // furthest, and at full height at the quarters, when the legs pass each other.
  c.Offset("Hips", 0, {0, -bob, 0})
      .Offset("Hips", L * 0.25f, {0, 0, 0})
      .Offset("Hips", L * 0.5f, {0, -bob, 0})
      .Offset("Hips", L * 0.75f, {0, 0, 0})
      .Offset("Hips", L, {0, -bob, 0});
}

// Legs straight, the body still: what the blends and layers mix from.
void Stand(AnimationClip& c) {
  // One key per bone is enough for a pose that does not change. Clips that build on Stand call it
  // first, since their own keys at time 0 have to win over these zeros.
  for (const char* b : {"LeftThigh", "LeftShin", "LeftFoot", "RightThigh", "RightShin", "RightFoot", "Hips", "Spine"})
    c.Key(b, 0, Vector3());
  c.Offset("Hips", 0, {});
}

// An arm's pose from where the upper arm and the forearm should point (character
// space), as rotations from the arm's rest, `arms` telling the rest.
struct ArmKey {
  Quaternion upper, fore;
};
ArmKey Aim(HumanoidArms arms, bool left, Vector3 upperDir, Vector3 foreDir) {
  const HumanoidBone u = left ? HumanoidBone::LeftUpperArm : HumanoidBone::RightUpperArm;
  const Vector3 s = HumanoidRestJoint(u, arms);
  // Counts on the enum listing a side's upper arm, forearm and hand one after another, so that + 1
  // gives the elbow and + 2 the wrist.
  const Vector3 e = HumanoidRestJoint(static_cast<HumanoidBone>(static_cast<int>(u) + 1), arms);
  const Vector3 h = HumanoidRestJoint(static_cast<HumanoidBone>(static_cast<int>(u) + 2), arms);
  const Quaternion ru = Quaternion::FromToRotation((e - s).Normalized(), upperDir.Normalized());
  // The forearm inherits the upper arm's turn, so the wanted direction is first taken back through
  // ru. Left out, that turn would count twice and the forearm would not point along foreDir.
  const Quaternion rf = Quaternion::FromToRotation((h - e).Normalized(), ru.Inverse() * foreDir.Normalized());
  return {ru, rf};
}
void Arm(AnimationClip& c, bool left, float t, const ArmKey& k) {
  c.Key(left ? "LeftUpperArm" : "RightUpperArm", t, k.upper);
  c.Key(left ? "LeftForearm" : "RightForearm", t, k.fore);
}
void ArmRest(AnimationClip& c, bool left, float t) {
  // Identity leaves the arm at its rest, which for a figure built with HoldingGun arms is the grip
  // on the gun.
  Arm(c, left, t, {Quaternion::Identity(), Quaternion::Identity()});
}

ArmKey HangingFromGun(bool left) {
  const float x = left ? -1.0f : 1.0f;
  return Aim(HumanoidArms::HoldingGun, left, {0.08f * x, -1, 0}, {0.02f * x, -1, 0.15f});
}

void UpperRest(AnimationClip& c, float t) {
  for (const char* b : {"Chest", "Neck"}) c.Key(b, t, Vector3());
}

}  // namespace

// ---- legs ------------------------------------------------------------------------

Clip Idle() {
  static const Clip c = Make("Idle", 2, [](AnimationClip& a) {
    Stand(a);
    Track(a, "Spine", {{0, {0, 0, 0}}, {1, {1.5f, 0, 0}}, {2, {0, 0, 0}}});
  });
  return c;
}

Clip Walk() {
  static const Clip c = Make("Walk", 1, [](AnimationClip& a) { Gait(a, 24, 50, 3, 0.03f); });
  return c;
}

Clip Run() {
  // Same length and foot timing as Walk, the left leg in front at 0, so a blend of the two keeps
  // the legs in step.
  static const Clip c = Make("Run", 1, [](AnimationClip& a) { Gait(a, 42, 95, 12, 0.06f); });
  return c;
}

Clip StrafeLeft() {
  static const Clip c = Make("StrafeLeft", 1, [](AnimationClip& a) {
    Stand(a);
    Track(a, "LeftThigh", {{0, {0, 0, 0}}, {0.5f, {-5, 0, -18}}, {1, {0, 0, 0}}});
    Track(a, "RightThigh", {{0, {-5, 0, -14}}, {0.5f, {0, 0, 0}}, {1, {-5, 0, -14}}});
    Track(a, "LeftShin", {{0, {5, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {5, 0, 0}}});
    Track(a, "RightShin", {{0, {30, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {30, 0, 0}}});
  });
  return c;
}

Clip StrafeRight() {
  static const Clip c = Make("StrafeRight", 1, [](AnimationClip& a) {
    // Mirror image of StrafeLeft: the sides are swapped and the z angles negated. A change to one
    // belongs in the other too.
    Stand(a);
    Track(a, "RightThigh", {{0, {0, 0, 0}}, {0.5f, {-5, 0, 18}}, {1, {0, 0, 0}}});
    Track(a, "LeftThigh", {{0, {-5, 0, 14}}, {0.5f, {0, 0, 0}}, {1, {-5, 0, 14}}});
    Track(a, "RightShin", {{0, {5, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {5, 0, 0}}});
    Track(a, "LeftShin", {{0, {30, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {30, 0, 0}}});
  });
  return c;
}

Clip Crouch() {
  static const Clip c = Make("Crouch", 1, [](AnimationClip& a) {
    Stand(a);
    for (const char* side : {"Left", "Right"}) {
      // The three angles add up to zero, -80 + 105 - 25, which keeps the feet level with the hips.
      // A deeper bend needs a matching foot angle and a lower hip offset.
      a.Key(std::string(side) + "Thigh", 0, Vector3(-80, 0, 0));
      a.Key(std::string(side) + "Shin", 0, Vector3(105, 0, 0));
      a.Key(std::string(side) + "Foot", 0, Vector3(-25, 0, 0));
    }
    a.Key("Spine", 0, Vector3(18, 0, 0));
    a.Offset("Hips", 0, {0, -0.42f, -0.05f});
  });
  return c;
}

Clip JumpStart() {
  static const Clip c = Make("JumpStart", 1, [](AnimationClip& a) {
    Stand(a);
    // The legs end where InAir begins, left at -10 and 15, right at -45 and 70, so InAir can
    // follow without a jump in the pose.
    Track(a, "LeftThigh", {{0, {-30, 0, 0}}, {1, {-10, 0, 0}}});
    Track(a, "LeftShin", {{0, {50, 0, 0}}, {1, {15, 0, 0}}});
    Track(a, "RightThigh", {{0, {-30, 0, 0}}, {1, {-45, 0, 0}}});
    Track(a, "RightShin", {{0, {50, 0, 0}}, {1, {70, 0, 0}}});
    a.Offset("Hips", 0, {0, -0.15f, 0}).Offset("Hips", 1, {0, 0, 0});
  });
  return c;
}

Clip InAir() {
  static const Clip c = Make("InAir", 1, [](AnimationClip& a) {
    Stand(a);
    Track(a, "LeftThigh", {{0, {-10, 0, 0}}, {0.5f, {-20, 0, 0}}, {1, {-10, 0, 0}}});
    Track(a, "LeftShin", {{0, {15, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {15, 0, 0}}});
    Track(a, "RightThigh", {{0, {-45, 0, 0}}, {0.5f, {-35, 0, 0}}, {1, {-45, 0, 0}}});
    Track(a, "RightShin", {{0, {70, 0, 0}}, {0.5f, {55, 0, 0}}, {1, {70, 0, 0}}});
  });
  return c;
}

Clip Land() {
  static const Clip c = Make("Land", 1, [](AnimationClip& a) {
    Stand(a);
    for (const char* side : {"Left", "Right"}) {
      Track(a, (std::string(side) + "Thigh").c_str(), {{0, {-40, 0, 0}}, {1, {0, 0, 0}}});
      Track(a, (std::string(side) + "Shin").c_str(), {{0, {60, 0, 0}}, {1, {0, 0, 0}}});
    }
    a.Offset("Hips", 0, {0, -0.2f, 0}).Offset("Hips", 1, {0, 0, 0});
  });
  return c;
}

Clip DeathBackward() {
  static const Clip c = Make("DeathBackward", 1.5f, [](AnimationClip& a) {
    Stand(a);
    // The fall is a pitch of the hips to about -88 degrees along with a drop of 0.86. The last
    // keys leave the body lying, so playing this in a loop would snap it upright.
    Track(a, "Hips",
          {{0, {0, 0, 0}}, {0.35f, {-10, 0, 0}}, {0.9f, {-84, 0, 0}}, {1.1f, {-88, 0, 4}}, {1.5f, {-87, 0, 4}}});
    a.Offset("Hips", 0, {0, 0, 0})
        .Offset("Hips", 0.35f, {0, -0.3f, -0.05f})
        .Offset("Hips", 0.9f, {0, -0.84f, -0.35f})
        .Offset("Hips", 1.5f, {0, -0.86f, -0.4f});
    for (const char* side : {"Left", "Right"}) {
      Track(a, (std::string(side) + "Thigh").c_str(),
            {{0, {0, 0, 0}}, {0.35f, {-45, 0, 0}}, {0.9f, {-15, 0, 0}}, {1.5f, {-8, 0, 0}}});
      Track(a, (std::string(side) + "Shin").c_str(),
            {{0, {0, 0, 0}}, {0.35f, {70, 0, 0}}, {0.9f, {25, 0, 0}}, {1.5f, {10, 0, 0}}});
    }
    Track(a, "Spine", {{0, {0, 0, 0}}, {0.35f, {15, 0, 0}}, {0.9f, {-5, 0, 0}}, {1.5f, {0, 0, 0}}});
  });
  return c;
}

Clip DeathForward() {
  static const Clip c = Make("DeathForward", 2, [](AnimationClip& a) {
    Stand(a);
    // The knees fold first, 95 degrees at 0.6 with the hips 0.45 down, and then the body pitches
    // over to 86. The equal keys at 1.5 and 2 hold that angle.
    Track(a, "Hips", {{0, {0, 0, 0}}, {0.6f, {15, 0, 0}}, {1.3f, {82, 0, 0}}, {1.5f, {86, 0, -3}}, {2, {86, 0, -3}}});
    a.Offset("Hips", 0, {0, 0, 0})
        .Offset("Hips", 0.6f, {0, -0.45f, 0.05f})
        .Offset("Hips", 1.3f, {0, -0.85f, 0.3f})
        .Offset("Hips", 2, {0, -0.86f, 0.35f});
    for (const char* side : {"Left", "Right"}) {
      Track(a, (std::string(side) + "Thigh").c_str(),
            {{0, {0, 0, 0}}, {0.6f, {-75, 0, 0}}, {1.3f, {-5, 0, 0}}, {2, {0, 0, 0}}});
      Track(a, (std::string(side) + "Shin").c_str(),
            {{0, {0, 0, 0}}, {0.6f, {95, 0, 0}}, {1.3f, {20, 0, 0}}, {2, {10, 0, 0}}});
    }
    Track(a, "Spine", {{0, {0, 0, 0}}, {0.6f, {20, 0, 0}}, {1.3f, {5, 0, 0}}, {2, {0, 0, 0}}});
  });
  return c;
}

// ---- the player's upper body ---------------------------------------------------------

Clip Aim() {
  static const Clip c = Make("Aim", 2, [](AnimationClip& a) {
    for (bool left : {true, false}) ArmRest(a, left, 0);
    Track(a, "Chest", {{0, {0, 0, 0}}, {1, {-1, 0, 0}}, {2, {0, 0, 0}}});
    a.Key("Neck", 0, Vector3());
  });
  return c;
}

Clip Unarmed() {
  static const Clip c = Make("Unarmed", 1, [](AnimationClip& a) {
    for (bool left : {true, false}) Arm(a, left, 0, HangingFromGun(left));
    UpperRest(a, 0);
  });
  return c;
}

Clip ChangeWeapon() {
  static const Clip c = Make("ChangeWeapon", 1, [](AnimationClip& a) {
    const ArmKey hip = Aim(HumanoidArms::HoldingGun, false, {0.15f, -1, -0.05f}, {0, -0.5f, 0.9f});
    ArmRest(a, false, 0);
    Arm(a, false, 0.5f, hip);
    ArmRest(a, false, 1);
    ArmRest(a, true, 0);
    // Two equal keys hold the left arm down from 0.3 to 0.7, around the moment at 0.5 when the
    // right hand is at the hip.
    Arm(a, true, 0.3f, HangingFromGun(true));
    Arm(a, true, 0.7f, HangingFromGun(true));
    ArmRest(a, true, 1);
    Track(a, "Chest", {{0, {0, 0, 0}}, {0.5f, {6, 8, 0}}, {1, {0, 0, 0}}});
    a.Key("Neck", 0, Vector3());
  });
  return c;
}

Clip Reload() {
  static const Clip c = Make("Reload", 1, [](AnimationClip& a) {
    const ArmKey belt = Aim(HumanoidArms::HoldingGun, true, {-0.15f, -1, 0.1f}, {0.5f, -0.4f, 0.7f});
    const ArmKey under = Aim(HumanoidArms::HoldingGun, true, {0.1f, -0.9f, 0.6f}, {0.7f, 0.1f, 0.7f});
    ArmRest(a, true, 0);
    // The left arm passes through `under` on the way to the belt and again on the way back, so the
    // hand does not cut straight between gun and belt.
    Arm(a, true, 0.2f, under);
    Arm(a, true, 0.45f, belt);
    Arm(a, true, 0.7f, under);
    ArmRest(a, true, 1);
    a.Key("RightUpperArm", 0, Vector3());
    Track(a, "RightForearm", {{0, {0, 0, 0}}, {0.25f, {-8, 0, -25}}, {0.75f, {-8, 0, -25}}, {1, {0, 0, 0}}});
    Track(a, "Chest", {{0, {0, 0, 0}}, {0.4f, {8, -6, 0}}, {0.8f, {4, 0, 0}}, {1, {0, 0, 0}}});
    Track(a, "Neck", {{0, {0, 0, 0}}, {0.4f, {15, 0, 0}}, {1, {0, 0, 0}}});
  });
  return c;
}

Clip StandGrenade() {
  static const Clip c = Make("StandGrenade", 1, [](AnimationClip& a) {
    // The same arms, chest and neck as ThrowGrenade has at time 0, so a throw starts from this
    // held pose without a jump. Change the two together.
    Arm(a, false, 0, Aim(HumanoidArms::HoldingGun, false, {0.7f, 0, -0.55f}, {-0.15f, 1, 0.3f}));
    Arm(a, true, 0, Aim(HumanoidArms::HoldingGun, true, {-0.4f, -0.2f, 0.9f}, {0.1f, 0.1f, 1}));
    a.Key("Chest", 0, Vector3(0, -15, 0));
    a.Key("Neck", 0, Vector3(0, 10, 0));
  });
  return c;
}

Clip ThrowGrenade() {
  static const Clip c = Make("ThrowGrenade", 0.8f, [](AnimationClip& a) {
    const ArmKey back = Aim(HumanoidArms::HoldingGun, false, {0.7f, 0, -0.55f}, {-0.15f, 1, 0.3f});
    const ArmKey release = Aim(HumanoidArms::HoldingGun, false, {0.3f, 0.45f, 0.8f}, {0, 0.25f, 1});
    const ArmKey after = Aim(HumanoidArms::HoldingGun, false, {0.05f, -0.5f, 0.85f}, {-0.2f, -0.6f, 0.8f});
    Arm(a, false, 0, back);
    Arm(a, false, 0.35f, release);
    Arm(a, false, 0.6f, after);
    Arm(a, false, 0.8f, HangingFromGun(false));
    const ArmKey lead = Aim(HumanoidArms::HoldingGun, true, {-0.4f, -0.2f, 0.9f}, {0.1f, 0.1f, 1});
    Arm(a, true, 0, lead);
    Arm(a, true, 0.35f, HangingFromGun(true));
    Arm(a, true, 0.8f, HangingFromGun(true));
    Track(a, "Chest", {{0, {0, -15, 0}}, {0.35f, {12, 15, 0}}, {0.8f, {0, 0, 0}}});
    // The neck turns against the chest, 10 against -15 and then -10 against 15, which keeps the
    // head facing roughly forward through the throw.
    a.Key("Neck", 0, Vector3(0, 10, 0)).Key("Neck", 0.35f, Vector3(0, -10, 0)).Key("Neck", 0.8f, Vector3());
  });
  return c;
}

// ---- the zombie ----------------------------------------------------------------------

namespace {
void ZombieArms(AnimationClip& a, float amount, float length) {
  // The arms sway 8 degrees in opposite phase: with amount 5 the left goes 5, -3, 5 and the right
  // -3, 5, -3. `length` has to be the clip's own length for the loop to close.
  Track(a, "LeftUpperArm", {{0, {amount, 0, 0}}, {length * 0.5f, {amount - 8, 0, 0}}, {length, {amount, 0, 0}}});
  Track(a, "RightUpperArm", {{0, {amount - 8, 0, 0}}, {length * 0.5f, {amount, 0, 0}}, {length, {amount - 8, 0, 0}}});
  a.Key("LeftForearm", 0, Vector3(-10, 0, 0)).Key("RightForearm", 0, Vector3(-10, 0, 0));
}
}  // namespace

Clip ZombieIdle() {
  static const Clip c = Make("ZombieIdle", 2, [](AnimationClip& a) {
    Stand(a);
    ZombieArms(a, 25, 2);
    Track(a, "Chest", {{0, {10, 0, 6}}, {1, {14, 0, -6}}, {2, {10, 0, 6}}});
    Track(a, "Neck", {{0, {10, 0, 15}}, {1, {15, 0, 5}}, {2, {10, 0, 15}}});
  });
  return c;
}

Clip ZombieWalk() {
  static const Clip c = Make("ZombieWalk", 1, [](AnimationClip& a) {
    Gait(a, 18, 35, 8, 0.04f);
    ZombieArms(a, 5, 1);
    Track(a, "Chest", {{0, {12, 0, 8}}, {0.5f, {12, 0, -8}}, {1, {12, 0, 8}}});
    Track(a, "Neck", {{0, {5, 0, 12}}, {0.5f, {5, 0, -5}}, {1, {5, 0, 12}}});
  });
  return c;
}

Clip ZombieRun() {
  static const Clip c = Make("ZombieRun", 1, [](AnimationClip& a) {
    Gait(a, 38, 85, 20, 0.07f);
    ZombieArms(a, -5, 1);
    Track(a, "Chest", {{0, {15, 0, 5}}, {0.5f, {15, 0, -5}}, {1, {15, 0, 5}}});
    // Tips the head back against the forward lean of 20 at the spine and 15 at the chest.
    a.Key("Neck", 0, Vector3(-10, 0, 0));
  });
  return c;
}

Clip ZombieStrike() {
  static const Clip c = Make("ZombieStrike", 1, [](AnimationClip& a) {
    Stand(a);
    // The arms wind up to -70 by 0.35, then strike through 110 degrees in 0.15 while the chest
    // goes from -12 to 30. The keys at 0 and 1 are equal, so repeated strikes join up.
    for (const char* arm : {"LeftUpperArm", "RightUpperArm"})
      Track(a, arm, {{0, {0, 0, 0}}, {0.35f, {-70, 0, 0}}, {0.5f, {40, 0, 0}}, {0.65f, {45, 0, 0}}, {1, {0, 0, 0}}});
    for (const char* arm : {"LeftForearm", "RightForearm"})
      Track(a, arm, {{0, {0, 0, 0}}, {0.35f, {-40, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {0, 0, 0}}});
    Track(a, "Chest", {{0, {5, 0, 0}}, {0.35f, {-12, 0, 0}}, {0.5f, {30, 0, 0}}, {0.7f, {25, 0, 0}}, {1, {5, 0, 0}}});
    a.Key("Neck", 0, Vector3(5, 0, 0));
  });
  return c;
}

}  // namespace Brakka::HumanoidClips
