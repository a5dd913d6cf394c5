/*
 * Builds jointed human figures in code: a bone hierarchy of scene nodes plus one low-poly mesh
 * skinned to it. A height and an arm pose first become a table of joint positions, and both the
 * nodes and the mesh are laid out from that table, so they agree at rest. The mesh is assembled
 * from tubes and boxes whose vertices each follow one or two bones. Finished meshes are cached
 * through weak pointers and shared between figures, while each figure gets its own nodes and
 * renderer. The look functions at the end supply only colours, build and gear.
 */
#include "game/scenes/HumanoidFigure.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Brakka {

using Engine::Color;
using Engine::Node;
using Engine::SkinnedMesh;
using Engine::Vector3;
using B = HumanoidBone;

namespace {

// Indexed by bone number, so the order must match HumanoidBone and kParent. These strings also
// become the scene node names.
constexpr const char* kNames[kHumanoidBoneCount] = {
    "Hips",        "Spine",    "Chest",         "Neck",         "HeadBone",  "LeftUpperArm",
    "LeftForearm", "LeftHand", "RightUpperArm", "RightForearm", "RightHand", "LeftThigh",
    "LeftShin",    "LeftFoot", "RightThigh",    "RightShin",    "RightFoot"};
// Parent index of each bone, -1 for the root. A parent must come before its children, because
// BuildHumanoid creates the nodes in one pass and looks up the parent already made.
constexpr int kParent[kHumanoidBoneCount] = {-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15};

constexpr int I(B b) { return static_cast<int>(b); }

// Joint positions in the character's space, for a figure 1.9 m tall.
struct Skeleton {
  // Indexed by bone number and already scaled to the figure's height.
  Vector3 joint[kHumanoidBoneCount];
};

// Where the elbow goes for a shoulder, a hand and the two bone lengths: in the
// plane through the shoulder and the hand that holds `hint`, bent toward it.
Vector3 Elbow(Vector3 shoulder, Vector3& hand, float upper, float lower, Vector3 hint) {
  // Two-bone solve with the law of cosines. The shoulder and hand must not coincide, since `d` is
  // divided by its length, and `hint` must not run parallel to the arm, or no bending direction is
  // left.
  Vector3 d = hand - shoulder;
  float len = d.Magnitude();
  // Slightly less than the full arm length, so the elbow keeps a small bend even at the limit.
  const float reach = (upper + lower) * 0.999f;
  if (len > reach) {
    // `hand` is a reference: a target out of reach is pulled in along the same line, and the
    // caller then stores the corrected position as the hand joint.
    hand = shoulder + d * (reach / len);
    d = hand - shoulder;
    len = reach;
  }
  const Vector3 dir = d / len;
  // Distance from the shoulder, along the line to the hand, to the point level with the elbow. For
  // Reaching arms at 1.9 m, len is about 0.584, so along = (0.1024 - 0.0841 + 0.341) / 1.168,
  // about 0.308, and the elbow sits about 0.088 off the line.
  const float along = (upper * upper - lower * lower + len * len) / (2 * len);
  // The clamp keeps the root real when the difference under it falls below zero.
  const float out = std::sqrt(std::max(0.0f, upper * upper - along * along));
  // Removing the part of the hint that lies along the arm leaves the sideways direction in which
  // the elbow bends.
  Vector3 perp = hint - dir * Vector3::Dot(hint, dir);
  perp = perp.Normalized();
  return shoulder + dir * along + perp * out;
}

// Bone lengths for the 1.9 m figure, together 0.61; MakeSkeleton scales them along with the
// joints.
constexpr float kUpperArm = 0.32f, kForearm = 0.29f;

// All positions are written for 1.9 m and multiplied by one factor, so proportions stay the same
// at any height. The spine must be placed before the arm loop, which reads it for the gun hold.
Skeleton MakeSkeleton(float height, HumanoidArms arms) {
  const float s = height / 1.9f;
  Skeleton k;
  auto at = [&](B b, Vector3 p) { k.joint[I(b)] = p * s; };
  at(B::Hips, {0, 1.0f, 0});
  at(B::Spine, {0, 1.3f, 0});
  at(B::Chest, {0, 1.42f, 0});
  at(B::Neck, {0, 1.62f, 0});
  at(B::Head, {0, 1.69f, 0});
  at(B::LeftThigh, {-0.1f, 0.95f, 0});
  at(B::LeftShin, {-0.1f, 0.52f, 0.01f});
  at(B::LeftFoot, {-0.1f, 0.09f, 0});
  at(B::RightThigh, {0.1f, 0.95f, 0});
  at(B::RightShin, {0.1f, 0.52f, 0.01f});
  at(B::RightFoot, {0.1f, 0.09f, 0});
  for (int side = 0; side < 2; ++side) {
    // Left is -X. Multiplying the sideways offsets by this mirrors one set of numbers for both
    // arms.
    const float x = side == 0 ? -1.0f : 1.0f;
    const B shoulderBone = side == 0 ? B::LeftUpperArm : B::RightUpperArm;
    const Vector3 shoulder = Vector3(0.19f * x, 1.55f, 0) * s;
    Vector3 hand;
    Vector3 hint{0.6f * x, -1, -0.2f};
    switch (arms) {
      case HumanoidArms::Hanging: hand = Vector3(0.23f * x, 0.97f, 0.04f) * s; break;
      case HumanoidArms::HoldingGun:
        // The spine joint is already scaled, so only the grip offset is multiplied by `s`.
        hand = k.joint[I(B::Spine)] + (side == 0 ? HumanoidGunHold::kLeftHand : HumanoidGunHold::kRightHand) * s;
        hint = {1.2f * x, -1, 0};
        break;
      case HumanoidArms::Reaching:
        hand = shoulder + Vector3(0.03f * x, -0.06f, 0.58f) * s;
        hint = {0.3f * x, -1, 0};
        break;
    }
    const Vector3 elbow = Elbow(shoulder, hand, kUpperArm * s, kForearm * s, hint);
    k.joint[I(shoulderBone)] = shoulder;
    // Relies on upper arm, forearm and hand having consecutive numbers in HumanoidBone.
    k.joint[I(shoulderBone) + 1] = elbow;
    k.joint[I(shoulderBone) + 2] = hand;
  }
  return k;
}

// ---- the body mesh --------------------------------------------------------------

struct Weights {
  // The two weights add up to 1. A vertex with a single bone names it twice, the second time with
  // weight 0, so both indices are valid.
  int bone[2] = {0, 0};
  float weight[2] = {1, 0};
};

Weights Pure(int b) { return {{b, b}, {1, 0}}; }
// `wb` is the share of the second bone: Mix(hips, spine, 0.7f) follows the spine by 70% and the
// hips by 30%.
Weights Mix(int a, int b, float wb) { return {{a, b}, {1 - wb, wb}}; }

// Appends geometry to a mesh it does not own, so the mesh must outlive the builder. Tube and Box
// go through Vertex and Triangle, which keep the arrays in step and the winding right.
class Builder {
 public:
  explicit Builder(SkinnedMesh& m) : m_(m) {}

  // Positions, colours and influences are pushed together, so one index serves all three arrays.
  // The returned index is what Triangle expects.
  int Vertex(Vector3 p, Color c, const Weights& w) {
    m_.vertices.push_back(p);
    m_.colors.push_back(c);
    SkinnedMesh::Influence inf;
    inf.bone[0] = static_cast<uint8_t>(w.bone[0]);
    inf.bone[1] = static_cast<uint8_t>(w.bone[1]);
    inf.weight[0] = w.weight[0];
    inf.weight[1] = w.weight[1];
    m_.influences.push_back(inf);
    return static_cast<int>(m_.vertices.size()) - 1;
  }

  // A triangle facing away from `inside` (our fronts: Cross(b - a, c - a) points out).
  void Triangle(int a, int b, int c, Vector3 inside) {
    const Vector3 pa = m_.vertices[a], pb = m_.vertices[b], pc = m_.vertices[c];
    const Vector3 n = Vector3::Cross(pb - pa, pc - pa);
    const Vector3 centre = (pa + pb + pc) / 3.0f;
    // Swapping two corners reverses the winding, so callers may list corners in either direction
    // as long as `inside` lies behind the face.
    if (Vector3::Dot(n, centre - inside) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }

  // A tube of eight sides from `a` to `b` through rings at the given fractions,
  // each with its half-widths (across, front-back) and weights; both ends capped.
  struct Ring {
    // Position along the tube, 0 at `a` and 1 at `b`. Rings are listed in ascending order, since
    // neighbours in the list are joined by side faces.
    float t;
    float across, depth;
    Weights w;
  };
  // `acrossHint` sets which way `across` points once the part along the axis is removed; `depth`
  // is at right angles to both. At least one ring is required, because the caps index the first
  // and last.
  void Tube(Vector3 a, Vector3 b, const std::vector<Ring>& rings, Color color, Vector3 acrossHint = {1, 0, 0}) {
    constexpr int kSides = 8;
    const Vector3 axis = (b - a).Normalized();
    Vector3 u = acrossHint - axis * Vector3::Dot(acrossHint, axis);
    // A hint almost parallel to the tube leaves nothing to normalise, so Z is projected instead.
    // That suits the default X hint; a caller passing Z must not run the tube along Z.
    if (u.SqrMagnitude() < 1e-6f) u = Vector3(0, 0, 1) - axis * axis.z;
    u = u.Normalized();
    const Vector3 v = Vector3::Cross(axis, u).Normalized();
    std::vector<int> first;
    for (size_t r = 0; r < rings.size(); ++r) {
      const Ring& ring = rings[r];
      const Vector3 centre = Vector3::LerpUnclamped(a, b, ring.t);
      first.push_back(static_cast<int>(m_.vertices.size()));
      for (int k = 0; k < kSides; ++k) {
        // The half step turns flat sides, not corners, toward the across and depth directions.
        // Corners start at 22.5 degrees, so the tube reaches only about 0.92 of the stated
        // half-width: 0.1 gives 0.092.
        const float ang = (static_cast<float>(k) + 0.5f) * 6.2831853f / kSides;
        Vertex(centre + u * (std::cos(ang) * ring.across) + v * (std::sin(ang) * ring.depth), color, ring.w);
      }
      if (r == 0) continue;
      // A point on the axis between the two rings is inside the tube, which lets Triangle orient
      // the side faces.
      const Vector3 mid = Vector3::LerpUnclamped(a, b, (rings[r - 1].t + ring.t) * 0.5f);
      for (int k = 0; k < kSides; ++k) {
        const int k1 = (k + 1) % kSides;
        const int p0 = first[r - 1] + k, p1 = first[r - 1] + k1, q0 = first[r] + k, q1 = first[r] + k1;
        Triangle(p0, p1, q1, mid);
        Triangle(p0, q1, q0, mid);
      }
    }
    // Caps: a fan round the end ring's centre, facing along the tube.
    for (int end = 0; end < 2; ++end) {
      const size_t r = end == 0 ? 0 : rings.size() - 1;
      const Vector3 centre = Vector3::LerpUnclamped(a, b, rings[r].t);
      const int c = Vertex(centre, color, rings[r].w);
      // Steps from the cap into the tube: forward at the start, back at the end. Only the side
      // matters for the winding, not the distance.
      const Vector3 inside = centre + axis * (end == 0 ? 0.05f : -0.05f);
      for (int k = 0; k < kSides; ++k) Triangle(c, first[r] + k, first[r] + (k + 1) % kSides, inside);
    }
  }

  // A box with its own weights (feet, hands, gear).
  void Box(Vector3 centre, Vector3 half, Color color, const Weights& w) {
    int idx[8];
    // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z: corner 5 is +x,
    // -y, +z. The face table depends on this numbering and lists each face's corners in order
    // round its edge.
    for (int i = 0; i < 8; ++i)
      idx[i] =
          Vertex(centre + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z),
                 color, w);
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
      Triangle(idx[f[0]], idx[f[1]], idx[f[2]], centre);
      Triangle(idx[f[0]], idx[f[2]], idx[f[3]], centre);
    }
  }

 private:
  SkinnedMesh& m_;
};

// A limb from bone `b`'s joint to its child's, blended half-and-half with the
// parent at the top and with the child at the bottom.
void Limb(Builder& out, const Skeleton& k, B bone, B child, float r0, float r1, Color color, Vector3 hint = {1, 0, 0}) {
  // The bone needs a parent, so the hips cannot be passed. A limb's last ring and the first ring
  // of the next limb down get the same half-and-half blend: the thigh's end and the shin's start
  // both mix thigh and shin equally, so they move together when the knee bends.
  const int b = I(bone), c = I(child), p = kParent[b];
  out.Tube(k.joint[b], k.joint[c],
           {{0, r0, r0, Mix(p, b, 0.5f)},
            {0.18f, r0 * 0.97f, r0 * 0.97f, Mix(p, b, 0.9f)},
            {0.5f, (r0 + r1) * 0.5f, (r0 + r1) * 0.5f, Pure(b)},
            {0.82f, r1 * 1.03f, r1 * 1.03f, Mix(b, c, 0.1f)},
            {1, r1, r1, Mix(b, c, 0.5f)}},
           color, hint);
}

// `s` scales every size with the height, while `build` widens only selected parts such as the
// thighs, torso and sleeves. Parts overlap as separate closed shapes rather than sharing vertices.
std::shared_ptr<SkinnedMesh> MakeBody(const Skeleton& k, const HumanoidLook& look, float s) {
  auto mesh = std::make_shared<SkinnedMesh>();
  Builder out(*mesh);
  const float w = look.build;
  const Vector3* j = k.joint;

  // Legs, then the feet (boots).
  for (B thigh : {B::LeftThigh, B::RightThigh}) {
    const B shin = static_cast<B>(I(thigh) + 1), foot = static_cast<B>(I(thigh) + 2);
    Limb(out, k, thigh, shin, 0.085f * s * w, 0.062f * s, look.trousers);
    Limb(out, k, shin, foot, 0.06f * s, 0.045f * s, look.trousers);
    // The ankle is at 0.09 m; the box centre is 0.045 below it and its half-height is 0.045, so
    // the sole rests at y = 0.
    out.Box(j[I(foot)] + Vector3(0, -0.045f, 0.06f) * s, Vector3(0.055f * w, 0.045f, 0.13f) * s, look.boots,
            Pure(I(foot)));
  }
  // Pelvis and torso: wide ellipses, the belly weighted to the spine, the chest to the chest.
  const int hips = I(B::Hips), spine = I(B::Spine), chest = I(B::Chest), neck = I(B::Neck), head = I(B::Head);
  out.Tube(j[hips] + Vector3(0, -0.12f, 0) * s, j[chest],
           {{0, 0.16f * s * w, 0.1f * s, Pure(hips)},
            {0.35f, 0.165f * s * w, 0.105f * s, Mix(hips, spine, 0.5f)},
            {0.65f, 0.15f * s * w, 0.1f * s, Pure(spine)},
            {1, 0.18f * s * w, 0.12f * s, Mix(spine, chest, 0.5f)}},
           look.trousers);
  // The first ring repeats the size and weights of the last ring of the tube below, so the two
  // stay matched at the chest when the spine bends.
  out.Tube(j[chest], j[neck],
           {{0, 0.18f * s * w, 0.12f * s, Mix(spine, chest, 0.5f)},
            {0.5f, 0.2f * s * w, 0.13f * s, Pure(chest)},
            {0.85f, 0.2f * s * w, 0.12f * s, Pure(chest)},
            {1, 0.1f * s * w, 0.08f * s, Mix(chest, neck, 0.3f)}},
           look.shirt);
  // The shirt over the belly, just outside the trousers' tube.
  out.Tube(j[spine] + Vector3(0, -0.08f, 0) * s, j[chest],
           {{0, 0.155f * s * w, 0.104f * s, Mix(hips, spine, 0.7f)},
            {0.5f, 0.156f * s * w, 0.104f * s, Pure(spine)},
            {1, 0.183f * s * w, 0.123f * s, Mix(spine, chest, 0.5f)}},
           look.shirt);
  // Neck and head, the head a faceted ball: a tube that narrows at both ends.
  out.Tube(j[neck], j[head], {{0, 0.05f * s, 0.05f * s, Mix(chest, neck, 0.5f)}, {1, 0.05f * s, 0.05f * s, Pure(head)}},
           look.skin);
  // At 1.9 m the head joint is at 1.69, so the crown is at 1.91; a helmet or hair rises a little
  // above that.
  const Vector3 crown = j[head] + Vector3(0, 0.22f, 0) * s;
  out.Tube(j[head], crown,
           {{0, 0.05f * s, 0.05f * s, Pure(head)},
            {0.2f, 0.09f * s, 0.1f * s, Pure(head)},
            {0.55f, 0.1f * s, 0.11f * s, Pure(head)},
            {0.85f, 0.08f * s, 0.09f * s, Pure(head)},
            {1, 0.03f * s, 0.03f * s, Pure(head)}},
           look.skin);
  // A helmet replaces the hair entirely. Either one is weighted to the head alone and so turns
  // rigidly with it.
  if (look.helmet) {
    out.Tube(j[head] + Vector3(0, 0.12f, 0) * s, crown + Vector3(0, 0.03f, 0) * s,
             {{0, 0.125f * s, 0.135f * s, Pure(head)},
              {0.5f, 0.115f * s, 0.125f * s, Pure(head)},
              {1, 0.04f * s, 0.04f * s, Pure(head)}},
             look.gear);
  } else {
    out.Tube(j[head] + Vector3(0, 0.15f, -0.01f) * s, crown + Vector3(0, 0.012f, -0.01f) * s,
             {{0, 0.104f * s, 0.115f * s, Pure(head)},
              {0.6f, 0.09f * s, 0.1f * s, Pure(head)},
              {1, 0.035f * s, 0.035f * s, Pure(head)}},
             look.hair);
    // The back of the head, as a camera behind the player sees it.
    out.Box(j[head] + Vector3(0, 0.12f, -0.045f) * s, Vector3(0.096f, 0.075f, 0.07f) * s, look.hair, Pure(head));
  }
  // Eyes: two dark dots that tell the front at a glance.
  for (float x : {-0.04f, 0.04f})
    out.Box(j[head] + Vector3(x, 0.11f, 0.1f) * s, Vector3(0.015f, 0.012f, 0.01f) * s, {0.08f, 0.07f, 0.07f},
            Pure(head));
  if (look.vest)
    out.Box(j[chest] + Vector3(0, 0.06f, 0) * s, Vector3(0.19f * w, 0.13f, 0.135f) * s, look.gear, Pure(chest));
  if (look.backpack)
    out.Box(j[chest] + Vector3(0, 0.04f, -0.19f) * s, Vector3(0.14f, 0.17f, 0.07f) * s, look.gear, Pure(chest));

  // Arms: sleeves to the elbow, bare forearms and hands.
  for (B upper : {B::LeftUpperArm, B::RightUpperArm}) {
    const B fore = static_cast<B>(I(upper) + 1), hand = static_cast<B>(I(upper) + 2);
    // The arms pass Z as the hint, so `across` runs front to back instead of sideways.
    Limb(out, k, upper, fore, 0.058f * s * w, 0.046f * s, look.shirt, {0, 0, 1});
    Limb(out, k, fore, hand, 0.044f * s, 0.036f * s, look.skin, {0, 0, 1});
    const Vector3 dir = (j[I(hand)] - j[I(fore)]).Normalized();
    // The hand joint is the wrist; the hand extends 0.1 m beyond it in line with the forearm. Its
    // first ring still follows the forearm by 40% to soften the bend.
    out.Tube(j[I(hand)], j[I(hand)] + dir * (0.1f * s),
             {{0, 0.036f * s, 0.03f * s, Mix(I(fore), I(hand), 0.6f)},
              {0.6f, 0.045f * s, 0.025f * s, Pure(I(hand))},
              {1, 0.03f * s, 0.02f * s, Pure(I(hand))}},
             look.skin, {0, 0, 1});
  }

  mesh->bindPoses.resize(kHumanoidBoneCount);
  // These are the same joints at which BuildHumanoid places the nodes. If the two differed, the
  // mesh would be deformed even at rest.
  for (int b = 0; b < kHumanoidBoneCount; ++b) mesh->bindPoses[static_cast<size_t>(b)] = {j[b], {}};
  return mesh;
}

// Figures of one look, arms and height share a mesh.
std::shared_ptr<SkinnedMesh> SharedBody(const Skeleton& k, const HumanoidLook& look, float height, HumanoidArms arms) {
  using Key = std::tuple<float, int, float, float, float, float, float, float, float, float, float, int>;
  // Weak pointers let a mesh be freed with its last user. The map entry remains, and the next
  // request for that key finds it expired and builds the mesh again.
  static std::map<Key, std::weak_ptr<SkinnedMesh>> cache;
  // Floats are compared exactly, so the slightest difference gives a separate mesh. The last
  // element packs the gear flags into bits: helmet and backpack without a vest give 1 + 4 = 5.
  const Key key{height,          static_cast<int>(arms),
                look.skin.r,     look.shirt.r,
                look.shirt.g,    look.shirt.b,
                look.trousers.r, look.trousers.g,
                look.gear.r,     look.gear.g,
                look.build,      (look.helmet ? 1 : 0) | (look.vest ? 2 : 0) | (look.backpack ? 4 : 0)};
  // A key seen for the first time gets an empty entry from operator[], whose lock() returns null,
  // so it falls through to the build.
  if (auto live = cache[key].lock()) return live;
  auto mesh = MakeBody(k, look, height / 1.9f);
  cache[key] = mesh;
  return mesh;
}

}  // namespace

const char* HumanoidBoneName(HumanoidBone b) { return kNames[I(b)]; }

// The result is in character space for a 1.9 m figure; for another height, multiply it by height /
// 1.9.
Vector3 HumanoidRestJoint(HumanoidBone bone, HumanoidArms arms) { return MakeSkeleton(1.9f, arms).joint[I(bone)]; }

Humanoid BuildHumanoid(Node& character, const HumanoidOptions& o) {
  const Skeleton k = MakeSkeleton(o.height, o.arms);
  Engine::Scene& scene = character.GetScene();
  Humanoid h;
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    Node* parent = kParent[b] < 0 ? &character : h.bones[static_cast<size_t>(kParent[b])];
    Node& n = scene.CreateNode(kNames[b], parent);
    const Vector3 parentJoint = kParent[b] < 0 ? Vector3() : k.joint[kParent[b]];
    // Nodes are placed relative to their parent, while the table is in character space. The left
    // shin at y 0.52 under a thigh at 0.95 gets a local y of -0.43 at 1.9 m.
    n.SetLocalPosition(k.joint[b] - parentJoint);
    h.bones[static_cast<size_t>(b)] = &n;
  }
  // The mesh node hangs beside the hips under the character, not under a bone, so animating the
  // bones does not move the node itself.
  h.figure = &scene.CreateNode("Figure", &character);
  const auto mesh = SharedBody(k, o.look, o.height, o.arms);
  h.renderer = &h.figure->AddComponent<Engine::SkinnedMeshRenderer>([&](Engine::SkinnedMeshRenderer& r) {
    r.mesh = mesh;
    // Must stay in bone number order, because the mesh's influences and bind poses refer to bones
    // by that index.
    for (Node* bone : h.bones) r.bones.emplace_back(bone);
  });
  return h;
}

// Fields not set here, such as skin and hair, keep HumanoidLook's defaults; the same holds for the
// other look functions.
HumanoidLook PlayerLook() {
  HumanoidLook l;
  l.shirt = {0.2f, 0.35f, 0.7f};
  l.trousers = {0.18f, 0.2f, 0.26f};
  l.gear = {0.3f, 0.25f, 0.18f};
  l.backpack = true;
  return l;
}

HumanoidLook SoldierLook(int index) {
  struct Kit {
    Color shirt, trousers, gear;
    bool helmet, vest, pack;
    float build;
  };
  static const Kit kits[] = {
      {{0.42f, 0.42f, 0.28f}, {0.32f, 0.33f, 0.22f}, {0.28f, 0.3f, 0.2f}, true, true, false, 1.05f},   // olive
      {{0.62f, 0.54f, 0.38f}, {0.52f, 0.45f, 0.32f}, {0.45f, 0.38f, 0.26f}, true, false, true, 1.0f},  // desert
      {{0.4f, 0.42f, 0.45f}, {0.25f, 0.26f, 0.3f}, {0.18f, 0.18f, 0.2f}, false, true, false, 1.1f},    // urban
      {{0.16f, 0.16f, 0.18f}, {0.13f, 0.13f, 0.15f}, {0.1f, 0.1f, 0.11f}, true, true, true, 1.0f},     // night
      {{0.55f, 0.22f, 0.18f}, {0.3f, 0.28f, 0.25f}, {0.3f, 0.32f, 0.22f}, false, false, true, 0.95f},  // militia
  };
  // The double remainder keeps negative numbers in range: -1 gives -1, then 4, the last kit, and 6
  // gives 1. The 5 must match the number of rows in `kits`.
  const Kit& k = kits[static_cast<size_t>(((index % 5) + 5) % 5)];
  HumanoidLook l;
  l.shirt = k.shirt;
  l.trousers = k.trousers;
  l.gear = k.gear;
  l.helmet = k.helmet;
  l.vest = k.vest;
  l.backpack = k.pack;
  l.build = k.build;
  // Skin alternates with odd and even while the kits repeat every five, so indices 0 and 5 share a
  // kit but differ in skin, and a combination recurs only after ten.
  l.skin = (index % 2) ? Color{0.55f, 0.38f, 0.28f} : Color{0.86f, 0.68f, 0.54f};
  return l;
}

HumanoidLook ZombieLook(int index) {
  HumanoidLook l;
  // Skin and shirt switch on the same test, so there are just two zombie looks, and a crowd of one
  // height and arm pose needs at most two meshes.
  l.skin = (index % 2) ? Color{0.5f, 0.62f, 0.45f} : Color{0.6f, 0.64f, 0.5f};
  l.hair = {0.15f, 0.15f, 0.12f};
  l.shirt = (index % 2) ? Color{0.45f, 0.4f, 0.36f} : Color{0.36f, 0.3f, 0.38f};
  l.trousers = {0.28f, 0.26f, 0.22f};
  l.boots = {0.2f, 0.16f, 0.12f};
  l.build = 0.95f;
  return l;
}

}  // namespace Brakka
