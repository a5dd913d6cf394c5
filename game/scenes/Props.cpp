/*
 * Makes the ground and the models of the scenes out of boxes, tubes, domes and hulls. Each builder
 * adds coloured pieces to a Mesh; Make runs a builder once, and the accessors keep the result in a
 * function-local static. Nodes that show the same prop therefore share one mesh and differ in
 * transform and tint, and a change made to a returned mesh shows on each of them. Roofs are the
 * exception: their size varies, so each call builds a new one. Draw puts a mesh on a node, and
 * Texture restyles a renderer that is already there.
 */
#include "game/scenes/Props.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Brakka::Scenes {

using namespace Engine;

Node& BuildPaintedGround(Scene& scene, const char* name, Vector3 corner, Vector2 size, int cells,
                         const GroundPainter& paint) {
  Node& node = scene.CreateNode(name);
  node.SetPosition(corner);
  // Guards the divisions by `cells` below; zero or a negative count becomes a single cell.
  cells = std::max(1, cells);
  Terrain& terrain = node.AddComponent<Terrain>([&](Terrain& t) {
    t.size = {size.x, 1, size.y};
    // Heights belong to the corners of the cells and paint to the cells themselves: 4 cells in a
    // row have 5 corners.
    t.heightmapResolution = cells + 1;
    t.alphamapWidth = t.alphamapHeight = cells;
    t.layerCount = 4;
  });
  for (int layer = 0; layer < 4; ++layer) terrain.layerTextures[size_t(layer)] = int(kGroundLayers[layer]);
  // Nothing here sizes alphamaps, so the loop relies on the terrain having made room for cells x
  // cells x 4 weights by the time AddComponent returned.
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // A cell starts wholly on layer 0, so a painter that writes nothing leaves the first ground
      // layer showing.
      float w[4] = {1, 0, 0, 0};
      // The painter is asked about the centre of the cell in world coordinates: with corner.x =
      // -100, size.x = 200 and 100 cells, cell 0 is sampled at x = -99.
      paint(corner.x + (float(x) + 0.5f) / float(cells) * size.x, corner.z + (float(z) + 0.5f) / float(cells) * size.y,
            w);
      // Weights lie row by row, four to a cell: with 100 cells, z = 2, x = 3 and layer 1 give (200
      // + 3) * 4 + 1 = 813. Negative weights become 0, but the sum is not brought to 1 here.
      for (int layer = 0; layer < 4; ++layer)
        terrain.alphamaps[(size_t(z) * size_t(cells) + size_t(x)) * 4 + size_t(layer)] = std::max(0.0f, w[layer]);
    }
  // Comes after the painting, since FromTerrain takes the terrain as it stands at this call.
  auto mesh = std::make_shared<Mesh>(MeshBuilder::FromTerrain(terrain));
  node.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = mesh;
    for (int layer = 0; layer < 4; ++layer) m.layerSurfaces[size_t(layer)] = kGroundLayers[layer];
    m.textureScale = 4;
    // Nothing stands under the ground.
    m.castShadows = false;
  });
  return node;
}

// A node without a MeshRenderer is left as it is, so this has to follow Draw or whatever else adds
// the renderer.
void Texture(Node& node, SurfaceTexture surface, float scale, Color tint) {
  if (MeshRenderer* m = node.GetComponent<MeshRenderer>()) {
    m->surface = surface;
    m->textureScale = scale;
    m->color = tint;
  }
}

}  // namespace Brakka::Scenes

namespace Brakka::Scenes {

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using namespace MeshBuilder;

const Color kGunMetal{0.2f, 0.2f, 0.22f}, kGunDark{0.1f, 0.1f, 0.11f}, kGunWood{0.5f, 0.31f, 0.16f},
    kGunPolymer{0.27f, 0.29f, 0.24f};
const Color kWhite = Color::White(), kTrim{0.12f, 0.12f, 0.13f}, kGlass{0.16f, 0.22f, 0.3f};

// A positive angle swings the foot of an upright box toward -z: the grips at 12 to 18 degrees rake
// back toward the stock, and a magazine at -12 leans forward.
Quaternion Pitch(float degrees) { return Quaternion::Euler(degrees, 0, 0); }

// A thin plate laid on a face: the quad a b c d pushed out along its normal by
// `thickness` (windows, lamps).
void Plate(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 out, float thickness, Color color) {
  // Normalising first means `out` may have any length but zero; only its direction counts.
  const Vector3 o = out.Normalized() * thickness;
  // The order Hull is given throughout: four corners round one face, then the four opposite ones
  // in the same order.
  const Vector3 corners[8] = {a, b, c, d, a + o, b + o, c + o, d + o};
  Hull(m, corners, color);
}

// A quad shrunk toward its centre by `f` (0.8 keeps 80 %).
void Inset(Vector3& a, Vector3& b, Vector3& c, Vector3& d, float f) {
  // The centre is taken before any corner moves, because the corners are changed in place and
  // would shift it.
  const Vector3 centre = (a + b + c + d) * 0.25f;
  a = centre + (a - centre) * f;
  b = centre + (b - centre) * f;
  c = centre + (c - centre) * f;
  d = centre + (d - centre) * f;
}

MeshPtr Make(void (*build)(Mesh&)) {
  auto m = std::make_shared<Mesh>();
  build(*m);
  return m;
}

// The guns share one frame: the origin is at the grip, the barrel runs along +z and the stock
// along -z. This barrel ends at z = 0.62, just past the Muzzle node that the player rig puts at
// 0.6.
void Rifle(Mesh& m) {
  Box(m, {0, 0.06f, 0.12f}, {0.07f, 0.1f, 0.4f}, kGunMetal);
  Box(m, {0, 0.065f, 0.38f}, {0.065f, 0.075f, 0.16f}, kGunPolymer);
  Tube(m, {0, 0.075f, 0.44f}, {0, 0.075f, 0.62f}, 0.014f, 0.014f, 8, kGunDark);
  Box(m, {0, 0.13f, 0.12f}, {0.025f, 0.03f, 0.16f}, kGunDark);
  Box(m, {0, -0.05f, 0.2f}, {0.04f, 0.15f, 0.07f}, kGunDark, Pitch(-12));
  Box(m, {0, -0.04f, 0.0f}, {0.035f, 0.11f, 0.05f}, kGunPolymer, Pitch(15));
  const Vector3 stock[8] = {{-0.03f, -0.02f, -0.08f}, {0.03f, -0.02f, -0.08f}, {0.03f, -0.07f, -0.34f},
                            {-0.03f, -0.07f, -0.34f}, {-0.03f, 0.1f, -0.08f},  {0.03f, 0.1f, -0.08f},
                            {0.03f, 0.08f, -0.34f},   {-0.03f, 0.08f, -0.34f}};
  Hull(m, stock, kGunWood);
}

void Pistol(Mesh& m) {
  Box(m, {0, 0.075f, 0.1f}, {0.035f, 0.05f, 0.22f}, kGunMetal);
  // Reaches up to y = 0.055 while the slide above begins at 0.05, so there is no gap. It is also a
  // little narrower (0.032 against 0.035), which keeps the side faces from lying in one plane.
  Box(m, {0, 0.04f, 0.08f}, {0.032f, 0.03f, 0.18f}, kGunDark);
  Tube(m, {0, 0.075f, 0.21f}, {0, 0.075f, 0.24f}, 0.01f, 0.01f, 8, kGunDark);
  Box(m, {0, -0.03f, 0.0f}, {0.032f, 0.12f, 0.05f}, kGunPolymer, Pitch(14));
  Box(m, {0, 0.0f, 0.07f}, {0.01f, 0.04f, 0.05f}, kGunDark);
}

void Shotgun(Mesh& m) {
  Box(m, {0, 0.06f, 0.08f}, {0.06f, 0.09f, 0.22f}, kGunMetal);
  Tube(m, {0, 0.085f, 0.18f}, {0, 0.085f, 0.63f}, 0.018f, 0.018f, 8, kGunDark);
  Tube(m, {0, 0.045f, 0.18f}, {0, 0.045f, 0.56f}, 0.015f, 0.015f, 8, kGunMetal);
  Box(m, {0, 0.045f, 0.36f}, {0.055f, 0.05f, 0.16f}, kGunWood);
  Box(m, {0, -0.04f, -0.01f}, {0.035f, 0.1f, 0.05f}, kGunWood, Pitch(18));
  const Vector3 stock[8] = {{-0.03f, -0.03f, -0.05f}, {0.03f, -0.03f, -0.05f}, {0.03f, -0.09f, -0.36f},
                            {-0.03f, -0.09f, -0.36f}, {-0.03f, 0.09f, -0.05f},  {0.03f, 0.09f, -0.05f},
                            {0.03f, 0.06f, -0.36f},   {-0.03f, 0.06f, -0.36f}};
  Hull(m, stock, kGunWood);
}

void Smg(Mesh& m) {
  Box(m, {0, 0.06f, 0.1f}, {0.06f, 0.09f, 0.3f}, kGunPolymer);
  Tube(m, {0, 0.07f, 0.25f}, {0, 0.07f, 0.42f}, 0.016f, 0.016f, 8, kGunDark);
  Box(m, {0, -0.09f, 0.14f}, {0.035f, 0.22f, 0.05f}, kGunDark, Pitch(-5));
  Box(m, {0, -0.04f, -0.01f}, {0.033f, 0.11f, 0.05f}, kGunPolymer, Pitch(12));
  // The folded wire stock.
  Box(m, {0.032f, 0.05f, -0.08f}, {0.01f, 0.01f, 0.16f}, kGunDark);
  Box(m, {-0.032f, 0.05f, -0.08f}, {0.01f, 0.01f, 0.16f}, kGunDark);
  Box(m, {0, 0.05f, -0.16f}, {0.075f, 0.05f, 0.012f}, kGunDark);
}

void Sniper(Mesh& m) {
  Box(m, {0, 0.06f, 0.08f}, {0.06f, 0.08f, 0.3f}, kGunMetal);
  Tube(m, {0, 0.07f, 0.23f}, {0, 0.07f, 0.64f}, 0.016f, 0.012f, 8, kGunDark);
  // Scope and its rings.
  Tube(m, {0, 0.15f, -0.02f}, {0, 0.15f, 0.22f}, 0.026f, 0.026f, 10, kGunDark);
  // Starts where the scope's tube ends and with the same radius, so the wider front lens grows out
  // of it without a step.
  Tube(m, {0, 0.15f, 0.22f}, {0, 0.15f, 0.26f}, 0.026f, 0.034f, 10, kGunDark);
  // The ring spans y = 0.095 to 0.135 and so bites into both the receiver, whose top is at 0.1,
  // and the scope, whose underside is at 0.124.
  Box(m, {0, 0.115f, 0.03f}, {0.02f, 0.04f, 0.02f}, kGunMetal);
  Box(m, {0, 0.115f, 0.17f}, {0.02f, 0.04f, 0.02f}, kGunMetal);
  Box(m, {0, 0.04f, 0.3f}, {0.06f, 0.05f, 0.2f}, kGunWood);
  Box(m, {0, -0.03f, 0.13f}, {0.03f, 0.08f, 0.05f}, kGunDark);
  Box(m, {0, -0.04f, -0.02f}, {0.035f, 0.1f, 0.05f}, kGunWood, Pitch(18));
  const Vector3 stock[8] = {{-0.032f, -0.03f, -0.06f}, {0.032f, -0.03f, -0.06f}, {0.032f, -0.1f, -0.4f},
                            {-0.032f, -0.1f, -0.4f},   {-0.032f, 0.1f, -0.06f},  {0.032f, 0.1f, -0.06f},
                            {0.032f, 0.09f, -0.4f},    {-0.032f, 0.09f, -0.4f}};
  Hull(m, stock, kGunWood);
  // Bipod, folded along the barrel.
  Tube(m, {0.02f, 0.04f, 0.42f}, {0.02f, 0.03f, 0.58f}, 0.005f, 0.005f, 4, kGunDark);
  Tube(m, {-0.02f, 0.04f, 0.42f}, {-0.02f, 0.03f, 0.58f}, 0.005f, 0.005f, 4, kGunDark);
}

// Body and cabin are each modelled in a box of about one unit with the front at +z, which leaves
// the real size to the node's scale.
void CarBody(Mesh& m) {
  // The body falls to the bonnet's front edge.
  const Vector3 shell[8] = {{-0.5f, -0.35f, -0.48f}, {0.5f, -0.35f, -0.48f}, {0.5f, -0.35f, 0.49f},
                            {-0.5f, -0.35f, 0.49f},  {-0.49f, 0.5f, -0.47f}, {0.49f, 0.5f, -0.47f},
                            {0.49f, 0.28f, 0.5f},    {-0.49f, 0.28f, 0.5f}};
  Hull(m, shell, kWhite);
  // Slightly wider than the shell: 1.03 against 1 leaves 0.015 showing on each side.
  Box(m, {0, -0.22f, 0.5f}, {1.03f, 0.3f, 0.04f}, kTrim);
  Box(m, {0, -0.22f, -0.49f}, {1.03f, 0.3f, 0.04f}, kTrim);
  Box(m, {0, -0.42f, 0}, {1.01f, 0.16f, 0.62f}, kTrim);
  // Dark arches over the wheels.
  for (float x : {-0.505f, 0.505f})
    for (float z : {-0.325f, 0.325f}) Box(m, {x, -0.22f, z}, {0.02f, 0.5f, 0.2f}, kTrim);
}

// A mesh of its own, so the lamps can have a renderer and tint apart from the body's.
void CarLamps(Mesh& m) {
  for (float x : {-0.34f, 0.34f}) {
    Box(m, {x, 0.12f, 0.505f}, {0.18f, 0.18f, 0.02f}, {1.0f, 0.96f, 0.8f});
    Box(m, {x, 0.25f, -0.49f}, {0.16f, 0.16f, 0.02f}, {0.75f, 0.08f, 0.06f});
  }
  Box(m, {0, 0.08f, 0.505f}, {0.36f, 0.2f, 0.015f}, {0.15f, 0.15f, 0.16f});
}

void CarCabin(Mesh& m) {
  // The front edge runs from z = 0.5 at the belt to 0.18 at the roof and the rear only from -0.5
  // to -0.36, so the windscreen slopes more than the back window.
  const Vector3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f},
                        {-0.43f, 0.5f, -0.36f}, {0.43f, 0.5f, -0.36f}, {0.43f, 0.5f, 0.18f}, {-0.43f, 0.5f, 0.18f}};
  Hull(m, c, kWhite);
  // Windows: a dark plate on each face but the roof and floor.
  const int sides[4][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}};
  Vector3 centre = Vector3::Zero();
  for (const Vector3& p : c) centre += p * 0.125f;
  for (const auto& f : sides) {
    // Each row names two lower corners and then the upper ones, so a-e and b-d are the upright
    // edges. The step below raises a and b along them and relies on this order.
    Vector3 a = c[f[0]], b = c[f[1]], d = c[f[2]], e = c[f[3]];
    // From a little above the belt line up to just under the roof.
    a = a + (e - a) * 0.2f, b = b + (d - b) * 0.2f;
    // Leaves a frame of body colour round the glass. The raised lower edge is at y = -0.3 and the
    // roof at 0.5, so shrinking about 0.1 by 0.86 gives a window from -0.244 to 0.444.
    Inset(a, b, d, e, 0.86f);
    const Vector3 mid = (a + b + d + e) * 0.25f;
    // The cross product of the diagonals is perpendicular to the face, but its sign depends on the
    // order of the corners. Comparing it with the direction from the cabin's centre turns it
    // outward, so that the plate does not sink into the body.
    Vector3 out = Vector3::Cross(d - a, e - b);
    if (Vector3::Dot(out, mid - centre) < 0) out = -out;
    Plate(m, a, b, d, e, out, 0.01f, kGlass);
  }
}

void Wheel(Mesh& m) {
  const Color tyre{0.08f, 0.08f, 0.09f};
  Tube(m, {0, -0.8f, 0}, {0, 0.8f, 0}, 0.5f, 0.5f, 16, tyre);
  Tube(m, {0, -1, 0}, {0, -0.8f, 0}, 0.44f, 0.5f, 16, tyre);
  Tube(m, {0, 0.8f, 0}, {0, 1, 0}, 0.5f, 0.44f, 16, tyre);
  Tube(m, {0, -1.01f, 0}, {0, 1.01f, 0}, 0.32f, 0.32f, 12, {0.55f, 0.56f, 0.58f});
}

void PlaneFuselage(Mesh& m) {
  // The three tubes meet at z = 6 and z = -8 with the same radius of 1.6, so a change to one
  // radius has to be made in its neighbours too.
  Tube(m, {0, 0, -8}, {0, 0, 6}, 1.6f, 1.6f, 14, kWhite);
  Tube(m, {0, 0, 6}, {0, -0.3f, 9.2f}, 1.6f, 0.35f, 14, kWhite);
  Tube(m, {0, 0, -8}, {0, 0.9f, -13}, 1.6f, 0.3f, 14, kWhite);
  // Cockpit windows and the cargo door's outline.
  Box(m, {0, 0.75f, 7.4f}, {1.6f, 0.45f, 1.0f}, kGlass, Pitch(-18));
  Box(m, {0, -1.25f, -7}, {2.0f, 0.2f, 3.2f}, kTrim, Pitch(-8));
}

void PlaneWings(Mesh& m) {
  for (float side : {-1.0f, 1.0f}) {
    // Both wings begin at x = 0, inside the fuselage, so the joint is hidden. Mirroring by `side`
    // also reverses the winding of the corners, so Hull is given both orders.
    const Vector3 w[8] = {{0, -0.2f, 2.8f},           {0, -0.2f, -1.2f},          {side * 15, -0.1f, -0.2f},
                          {side * 15, -0.1f, 1.6f},   {0, 0.2f, 2.8f},            {0, 0.2f, -1.2f},
                          {side * 15, 0.05f, -0.2f},  {side * 15, 0.05f, 1.6f}};
    Hull(m, w, kWhite);
    for (float x : {5.5f, 10.0f}) {
      Tube(m, {side * x, -0.5f, 3.6f}, {side * x, -0.5f, -0.6f}, 0.55f, 0.4f, 10, {0.8f, 0.8f, 0.82f});
      // The propeller stands at z = 3.7, just ahead of the engine's front end at 3.6.
      Box(m, {side * x, -0.5f, 3.7f}, {0.15f, 2.6f, 0.06f}, kTrim);
    }
  }
}

void PlaneFin(Mesh& m) {
  const Vector3 f[8] = {{-0.2f, -2, 1.6f},  {0.2f, -2, 1.6f},  {0.2f, -2, -1.5f},  {-0.2f, -2, -1.5f},
                        {-0.1f, 2, -0.6f}, {0.1f, 2, -0.6f}, {0.1f, 2, -1.8f}, {-0.1f, 2, -1.8f}};
  Hull(m, f, kWhite);
}

void PlaneStabiliser(Mesh& m) {
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 s[8] = {{0, -0.15f, 1.3f},        {0, -0.15f, -1.2f},       {side * 5, -0.08f, -1.2f},
                          {side * 5, -0.08f, 0.2f}, {0, 0.15f, 1.3f},         {0, 0.15f, -1.2f},
                          {side * 5, 0.08f, -1.2f}, {side * 5, 0.08f, 0.2f}};
    Hull(m, s, kWhite);
  }
}

void HeliCabin(Mesh& m) {
  const Vector3 body[8] = {{-1.0f, -1.0f, -1.9f}, {1.0f, -1.0f, -1.9f}, {1.0f, -1.0f, 1.4f}, {-1.0f, -1.0f, 1.4f},
                           {-0.85f, 1.0f, -1.6f}, {0.85f, 1.0f, -1.6f}, {0.85f, 1.0f, 0.7f}, {-0.85f, 1.0f, 0.7f}};
  Hull(m, body, kWhite);
  // Repeats the body's four front corners exactly, so glass and cabin meet without a gap; move
  // them in both lists.
  const Vector3 nose[8] = {{-1.0f, -1.0f, 1.4f}, {1.0f, -1.0f, 1.4f},  {0.6f, -0.6f, 2.4f}, {-0.6f, -0.6f, 2.4f},
                           {-0.85f, 1.0f, 0.7f}, {0.85f, 1.0f, 0.7f}, {0.5f, 0.2f, 2.3f}, {-0.5f, 0.2f, 2.3f}};
  Hull(m, nose, kGlass);
  for (float x : {-1.15f, 1.15f}) {
    Tube(m, {x, -1.55f, -1.6f}, {x, -1.55f, 1.9f}, 0.06f, 0.06f, 6, kTrim);
    // The struts lean inward: from the skid at x = 1.15 they rise to 0.92, which ends just above
    // the cabin floor and inside its wall.
    Tube(m, {x, -1.55f, -0.9f}, {x * 0.8f, -0.95f, -0.9f}, 0.05f, 0.05f, 6, kTrim);
    Tube(m, {x, -1.55f, 0.9f}, {x * 0.8f, -0.95f, 0.9f}, 0.05f, 0.05f, 6, kTrim);
  }
  // The open door the gunner sits in.
  Box(m, {1.0f, -0.1f, -0.3f}, {0.02f, 1.2f, 1.4f}, kTrim);
}

void HeliTail(Mesh& m) {
  Tube(m, {0, 0, 2.5f}, {0, 0.35f, -2.5f}, 0.38f, 0.16f, 10, kWhite);
  const Vector3 fin[8] = {{-0.06f, 0.2f, -1.9f}, {0.06f, 0.2f, -1.9f}, {0.06f, 0.2f, -2.7f}, {-0.06f, 0.2f, -2.7f},
                          {-0.04f, 1.5f, -2.5f}, {0.04f, 1.5f, -2.5f}, {0.04f, 1.5f, -3.0f}, {-0.04f, 1.5f, -3.0f}};
  Hull(m, fin, kWhite);
  Box(m, {0.2f, 0.9f, -2.6f}, {0.03f, 1.3f, 0.12f}, kTrim);
  Box(m, {0.2f, 0.9f, -2.6f}, {0.03f, 0.12f, 1.3f}, kTrim);
}

// The blades cross at the origin, so turning the node about y spins them round the mast.
void HeliRotor(Mesh& m) {
  Box(m, {0, 0, 0}, {11, 0.06f, 0.35f}, kWhite);
  Box(m, {0, 0, 0}, {0.35f, 0.06f, 11}, kWhite);
  Tube(m, {0, -0.55f, 0}, {0, 0.1f, 0}, 0.14f, 0.1f, 8, kWhite);
}

void Crate(Mesh& m) {
  Box(m, {0, 0, 0}, {0.94f, 0.94f, 0.94f}, kWhite);
  const Color board{0.72f, 0.66f, 0.6f};
  // Three axes with two offsets each way give the twelve edges of the cube. The boards reach 0.5
  // while the panel's face is at 0.47, so they stand 0.03 proud of it.
  for (int axis = 0; axis < 3; ++axis)
    for (float a : {-0.45f, 0.45f})
      for (float b : {-0.45f, 0.45f}) {
        Vector3 centre, size;
        if (axis == 0) centre = {0, a, b}, size = {1.0f, 0.1f, 0.1f};
        if (axis == 1) centre = {a, 0, b}, size = {0.1f, 1.0f, 0.1f};
        if (axis == 2) centre = {a, b, 0}, size = {0.1f, 0.1f, 1.0f};
        Box(m, centre, size, board);
      }
  // A brace across two opposite faces.
  for (float z : {-0.475f, 0.475f})
    Box(m, {0, 0, z}, {1.18f, 0.1f, 0.04f}, board, Quaternion::Euler(0, 0, 45));
}

void Barrel(Mesh& m) {
  Tube(m, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 14, kWhite);
  // The hoops have a radius of 0.515 against the drum's 0.5, which keeps their surface clear of
  // the wall.
  for (float y : {-0.36f, 0.0f, 0.36f}) Tube(m, {0, y - 0.025f, 0}, {0, y + 0.025f, 0}, 0.515f, 0.515f, 14, kTrim);
}

void Door(Mesh& m) {
  Box(m, {0, 0, 0}, {0.9f, 0.94f, 0.9f}, kWhite);
  const Color frame{0.6f, 0.55f, 0.5f};
  Box(m, {-0.47f, 0, 0}, {0.06f, 1, 1}, frame);
  Box(m, {0.47f, 0, 0}, {0.06f, 1, 1}, frame);
  Box(m, {0, 0.48f, 0}, {1, 0.04f, 1}, frame);
  Box(m, {0, 0, 0}, {1, 0.05f, 1.02f}, frame);
  // The handles reach from 0.45 to 0.75 along z, past the leaf on both sides. On a node scaled to
  // a door 0.1 thick, that is 0.025 beyond the frame.
  for (float z : {-0.6f, 0.6f}) Box(m, {0.33f, -0.02f, z}, {0.1f, 0.03f, 0.3f}, {0.2f, 0.2f, 0.2f});
}

}  // namespace

// A renderer already on the node is reused, so calling this again swaps mesh and colour while its
// other settings, such as a surface set by Texture, stay.
void Draw(Node& node, std::shared_ptr<Mesh> mesh, Color color) {
  MeshRenderer* m = node.GetComponent<MeshRenderer>();
  if (!m) m = &node.AddComponent<MeshRenderer>();
  m->mesh = std::move(mesh);
  m->color = color;
}

GunLook GunLookFor(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The first match wins, so the order of the tests settles names that contain two of the words.
  // "Sniper Rifle" gives Sniper because "rifle" is never tested for: it is what remains when
  // nothing else fits.
  if (lower.find("pistol") != std::string::npos) return GunLook::Pistol;
  if (lower.find("shotgun") != std::string::npos) return GunLook::Shotgun;
  if (lower.find("smg") != std::string::npos) return GunLook::SMG;
  if (lower.find("sniper") != std::string::npos || lower.find("marksman") != std::string::npos) return GunLook::Sniper;
  return GunLook::Rifle;
}

std::shared_ptr<Mesh> GunMesh(GunLook look) {
  // Indexed by the value of GunLook, so the entries must follow the order of the enum, and a new
  // look needs an entry here. All five are built on the first call.
  static const MeshPtr meshes[5] = {Make(Rifle), Make(Pistol), Make(Shotgun), Make(Smg), Make(Sniper)};
  return meshes[static_cast<int>(look)];
}

// Each use makes one accessor with a static of its own: the mesh is built at the first call, and
// later calls return the same pointer.
#define BRAKKA_SHARED_MESH(Name, Builder) \
  std::shared_ptr<Mesh> Name() {         \
    static const MeshPtr mesh = Make(Builder); \
    return mesh;                         \
  }
BRAKKA_SHARED_MESH(CarBodyMesh, CarBody)
BRAKKA_SHARED_MESH(CarLampsMesh, CarLamps)
BRAKKA_SHARED_MESH(CarCabinMesh, CarCabin)
BRAKKA_SHARED_MESH(WheelMesh, Wheel)
BRAKKA_SHARED_MESH(PlaneFuselageMesh, PlaneFuselage)
BRAKKA_SHARED_MESH(PlaneWingsMesh, PlaneWings)
BRAKKA_SHARED_MESH(PlaneFinMesh, PlaneFin)
BRAKKA_SHARED_MESH(PlaneStabiliserMesh, PlaneStabiliser)
BRAKKA_SHARED_MESH(HelicopterCabinMesh, HeliCabin)
BRAKKA_SHARED_MESH(HelicopterTailMesh, HeliTail)
BRAKKA_SHARED_MESH(HelicopterRotorMesh, HeliRotor)
BRAKKA_SHARED_MESH(CrateMesh, Crate)
BRAKKA_SHARED_MESH(BarrelMesh, Barrel)
BRAKKA_SHARED_MESH(DoorMesh, Door)
#undef BRAKKA_SHARED_MESH

std::shared_ptr<Mesh> CanopyMesh() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    Dome(*m, {0, -0.35f, 0}, 2.25f, 1.1f, 14, 4, {0.95f, 0.38f, 0.15f}, false, {0.95f, 0.92f, 0.85f});
    return m;
  }();
  return mesh;
}

std::shared_ptr<Mesh> RoofMesh(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  Wedge(*m, {0, 0.7f, 0}, {width + 0.6f, 1.4f, depth + 0.6f}, kWhite);
  return m;
}

std::shared_ptr<Mesh> TreeMesh(int kind) {
  static const std::array<MeshPtr, 3> meshes = [] {
    std::array<MeshPtr, 3> out;
    const Color bark{0.36f, 0.24f, 0.15f};
    for (int k = 0; k < 3; ++k) {
      auto m = std::make_shared<Mesh>();
      if (k == 1) {
        // A broad-leaved tree: a taller trunk under three round clumps.
        Tube(*m, {0, 0, 0}, {0, 3.2f, 0}, 0.22f, 0.14f, 7, bark);
        const Color leaves{0.27f, 0.45f, 0.17f};
        Dome(*m, {0, 2.6f, 0}, 2.0f, 2.6f, 9, 3, leaves, true);
        Dome(*m, {0.9f, 2.3f, 0.5f}, 1.2f, 1.6f, 8, 2, {0.3f, 0.5f, 0.19f}, true);
        Dome(*m, {-0.8f, 2.5f, -0.6f}, 1.1f, 1.5f, 8, 2, {0.24f, 0.41f, 0.15f}, true);
      } else {
        // Kind 2 is the conifer of kind 0 made taller and slimmer: its tip is at 6.2 * 1.35 = 8.37
        // and not at 6.2.
        const float tall = k == 2 ? 1.35f : 1.0f, wide = k == 2 ? 0.75f : 1.0f;
        Tube(*m, {0, 0, 0}, {0, 2.2f * tall, 0}, 0.2f, 0.12f, 7, bark);
        const Color needles = k == 2 ? Color{0.16f, 0.33f, 0.18f} : Color{0.2f, 0.38f, 0.17f};
        // The cones overlap: the next one starts at 2.7, below this one's tip at 4.0, and the
        // trunk ends at 2.2 inside this one, so no bare stem shows between them.
        Tube(*m, {0, 1.4f * tall, 0}, {0, 4.0f * tall, 0}, 1.7f * wide, 0, 9, needles);
        Tube(*m, {0, 2.7f * tall, 0}, {0, 5.1f * tall, 0}, 1.3f * wide, 0, 9, needles);
        Tube(*m, {0, 3.9f * tall, 0}, {0, 6.2f * tall, 0}, 0.85f * wide, 0, 9, needles);
      }
      out[size_t(k)] = m;
    }
    return out;
  }();
  // The remainder of a negative number is negative in C++, so 3 is added before the second
  // remainder: kind -1 gives 2, and kind 4 gives 1.
  return meshes[size_t(((kind % 3) + 3) % 3)];
}

// Variety comes from the index and not from random numbers, so the same list gives the same wood
// each time. Tree 10 is turned by 470 % 360 = 110 degrees, scaled by 0.85 + 0.12 * 2 = 1.09 and of
// kind 1. Inserting a point in the middle changes the look of the trees after it.
void PlantTrees(Scene& scene, const std::vector<Vector3>& feet) {
  for (size_t i = 0; i < feet.size(); ++i) {
    Node& tree = scene.CreateNode("Tree");
    tree.SetPosition(feet[i]);
    tree.SetEulerAngles({0, float(i * 47 % 360), 0});
    const float s = 0.85f + 0.12f * float(i % 4);
    tree.SetLocalScale({s, s, s});
    Draw(tree, TreeMesh(int(i)));
  }
}

}  // namespace Brakka::Scenes
