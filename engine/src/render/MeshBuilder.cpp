/*
 * Appends flat-shaded, coloured solids to a mesh the caller owns, and converts a terrain into a
 * mesh of its own. Each solid first calls PadColors to even out the vertex arrays, then passes its
 * polygons to Face, which stores the corners with one normal and one colour and picks the winding.
 * Polygons share no vertices, which keeps the edges hard. FromTerrain goes through
 * Mesh::Heightfield instead and carries layer weights rather than colours.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Terrain.h"

namespace Engine::MeshBuilder {

namespace {

// A flat polygon (a fan around its first corner) facing `normal`, whatever order
// the corners come in.
void Face(Mesh& m, std::initializer_list<Vector3> corners, Vector3 normal, Color color) {
  // Indices count from here, because the mesh may already hold other parts.
  const int first = static_cast<int>(m.vertices.size());
  for (Vector3 p : corners) {
    m.vertices.push_back(p);
    m.normals.push_back(normal);
    m.colors.push_back(color);
  }
  const int n = static_cast<int>(corners.size());
  // Four corners give the triangles 0-1-2 and 0-2-3. The fan covers the polygon properly when it
  // is convex.
  for (int i = 1; i + 1 < n; ++i) {
    int a = first, b = first + i, c = first + i + 1;
    const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // The winding follows `normal`, so the same corners passed with the opposite normal make the
    // back side, as Dome does.
    if (Vector3::Dot(face, normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
}

// Builders append to meshes that may already hold colourless parts: keep the
// colour array one per vertex.
void PadColors(Mesh& m) {
  if (m.colors.size() < m.vertices.size()) m.colors.resize(m.vertices.size(), Color::White());
  // Normals are padded for the same reason: Face appends one per vertex, and a shorter array would
  // shift them onto the wrong vertices.
  if (m.normals.size() < m.vertices.size()) m.normals.resize(m.vertices.size(), Vector3::Up());
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Two axes square to `axis`.
void Basis(Vector3 axis, Vector3& u, Vector3& v) {
  // Crossing with up shrinks to nothing as the axis nears vertical, so from 0.9 on right is used
  // instead.
  u = std::fabs(axis.y) < 0.9f ? Vector3::Cross(Vector3::Up(), axis).Normalized()
                               : Vector3::Cross(Vector3::Right(), axis).Normalized();
  // Needs no normalizing: u is of unit length and square to `axis`, which must be of unit length
  // too.
  v = Vector3::Cross(axis, u);
}

}  // namespace

Mesh FromTerrain(const Terrain& t) {
  const int res = t.heightmapResolution;
  if (res < 2 || t.heights.size() != size_t(res) * size_t(res)) {
    Log::Error("MeshBuilder: terrain '" + t.GetNode().name + "' has " + std::to_string(t.heights.size()) +
               " heights for a resolution of " + std::to_string(res) + "; its mesh is left empty.");
    return {};
  }
  std::vector<float> heights(t.heights.size());
  // Stored heights are fractions of the terrain's height: 0.5 with size.y = 20 becomes 10.
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = t.heights[i] * t.size.y;
  Mesh m = Mesh::Heightfield(res, res, {t.size.x, t.size.z}, heights);
  // At least one cell each way, so that the clamps below have a valid range.
  const int w = std::max(1, t.alphamapWidth), h = std::max(1, t.alphamapHeight);
  m.layerWeights.resize(m.vertices.size());
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      // Cell centres carry the painted weights; between them the weights blend.
      const float fx = float(x) / float(res - 1) * float(w) - 0.5f, fz = float(z) / float(res - 1) * float(h) - 0.5f;
      // With res = 5 and w = 4, x = 2 gives fx = 1.5: cells 1 and 2, half each. At x = 0, fx is
      // -0.5, and the clamps leave cell 0 alone with tx = 0.
      const int x0 = std::clamp(int(std::floor(fx)), 0, w - 1), z0 = std::clamp(int(std::floor(fz)), 0, h - 1);
      const int x1 = std::min(x0 + 1, w - 1), z1 = std::min(z0 + 1, h - 1);
      const float tx = Clamp01(fx - float(x0)), tz = Clamp01(fz - float(z0));
      float weights[4] = {};
      // A vertex holds four weights: further layers are left out, and missing ones stay 0.
      for (int layer = 0; layer < std::min(t.layerCount, 4); ++layer) {
        const float a = t.AlphaWeight(x0, z0, layer), b = t.AlphaWeight(x1, z0, layer);
        const float c = t.AlphaWeight(x0, z1, layer), d = t.AlphaWeight(x1, z1, layer);
        // Blends along x in both cell rows, then between the rows along z.
        weights[layer] = (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
      }
      m.layerWeights[size_t(z) * res + x] = {weights[0], weights[1], weights[2], weights[3]};
    }
  return m;
}

// `size` holds full edge lengths, and the rotation turns the box about its own centre.
void Box(Mesh& m, Vector3 center, Vector3 size, Color color, Quaternion rotation) {
  PadColors(m);
  const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
  const float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      const Vector3 n = axes[a] * sign;
      const Vector3 c = center + n * half[a];
      // The other two axes span the face, each scaled to its half edge; the modulo wraps from the
      // last axis to the first.
      const Vector3 u = axes[(a + 1) % 3] * half[(a + 1) % 3], v = axes[(a + 2) % 3] * half[(a + 2) % 3];
      Face(m, {c - u - v, c + u - v, c + u + v, c - u + v}, n, color);
    }
}

// Corners 0 to 3 go around one face and 4 to 7 around the opposite one, with corner i + 4 joined
// to corner i. Another order would make the face table connect the wrong corners.
void Hull(Mesh& m, const Vector3 (&c)[8], Color color) {
  PadColors(m);
  Vector3 centre = Vector3::Zero();
  for (Vector3 p : c) centre += p * 0.125f;
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    const Vector3 a = c[f[0]], b = c[f[1]], d = c[f[2]], e = c[f[3]];
    Vector3 n = Vector3::Cross(d - a, e - b);  // the diagonals' cross: fine for a bent quad too
    if (n.SqrMagnitude() < 1e-12f) continue;  // a face squeezed to an edge
    n = n.Normalized();
    // Turns the normal away from the middle of the body, which works as long as that middle lies
    // behind every face, as in a convex hull.
    if (Vector3::Dot(n, (a + b + d + e) * 0.25f - centre) < 0) n = -n;
    Face(m, {a, b, d, e}, n, color);
  }
}

void Tube(Mesh& m, Vector3 from, Vector3 to, float r0, float r1, int segments, Color color) {
  PadColors(m);
  segments = std::max(3, segments);
  const Vector3 axis = (to - from).Normalized();
  // Ends that coincide give no direction; leaving here also avoids dividing by a zero length
  // below.
  if (axis.SqrMagnitude() < 0.5f) return;
  Vector3 u, v;
  Basis(axis, u, v);
  const float length = (to - from).Magnitude();
  // The side's slope tilts its normals toward the narrow end.
  const float slope = (r0 - r1) / length;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * Pi * float(i) / float(segments), a1 = 2 * Pi * float(i + 1) / float(segments);
    const Vector3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
    const Vector3 mid = (d0 + d1).Normalized();
    // With r0 = 1, r1 = 0 and length 1 the slope is 1, so the normal leans 45 degrees toward `to`.
    const Vector3 n = (mid + axis * slope).Normalized();
    // A zero r1 makes a cone: the side becomes a triangle and that end gets no cap.
    if (r1 > 0)
      Face(m, {from + d0 * r0, from + d1 * r0, to + d1 * r1, to + d0 * r1}, n, color);
    else
      Face(m, {from + d0 * r0, from + d1 * r0, to}, n, color);
    if (r0 > 0) Face(m, {from, from + d0 * r0, from + d1 * r0}, -axis, color);
    if (r1 > 0) Face(m, {to, to + d0 * r1, to + d1 * r1}, axis, color);
  }
}

void Wedge(Mesh& m, Vector3 center, Vector3 size, Color color, Quaternion rotation) {
  PadColors(m);
  const Vector3 x = rotation * Vector3::Right() * (size.x * 0.5f), y = rotation * Vector3::Up() * (size.y * 0.5f),
                z = rotation * Vector3::Forward() * (size.z * 0.5f);
  // The ridge runs along the local x axis at full height, above the middle of the base.
  const Vector3 ridgeL = center - x + y, ridgeR = center + x + y;
  const Vector3 fl = center - x - y - z, fr = center + x - y - z, bl = center - x - y + z, br = center + x - y + z;
  // The side rises size.y over a run of half size.z, and its normal swaps the two: with size.y = 3
  // and size.z = 8 it is 3 parts outward and 4 parts up.
  Face(m, {fl, fr, ridgeR, ridgeL}, (-z.Normalized() * size.y + y.Normalized() * size.z * 0.5f).Normalized(), color);
  Face(m, {bl, br, ridgeR, ridgeL}, (z.Normalized() * size.y + y.Normalized() * size.z * 0.5f).Normalized(), color);
  Face(m, {fl, bl, ridgeL}, -x.Normalized(), color);
  Face(m, {fr, br, ridgeR}, x.Normalized(), color);
  Face(m, {fl, fr, br, bl}, -y.Normalized(), color);
}

// Builds half an ellipsoid standing on `center`, ring by ring from the rim to the top. A closed
// dome gets a floor; an open one gets an inner side.
void Dome(Mesh& m, Vector3 center, float radius, float height, int segments, int rings, Color color, bool closed,
          Color stripe) {
  // A stripe colour without alpha means no stripes.
  if (stripe.a <= 0) stripe = color;
  PadColors(m);
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  auto point = [&](int ring, int seg) {
    const float lat = 0.5f * Pi * float(ring) / float(rings);  // 0 at the rim, up to the top
    const float lon = 2 * Pi * float(seg) / float(segments);
    return center + Vector3{std::cos(lat) * std::sin(lon) * radius, std::sin(lat) * height,
                            std::cos(lat) * std::cos(lon) * radius};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      Vector3 n = Vector3::Cross(b - a, d - a);
      // When the corner at a spans no area, the opposite corner b supplies the normal.
      if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(c - b, a - b);
      n = n.Normalized();
      if (Vector3::Dot(n, (a + c) * 0.5f - center) < 0) n = -n;
      // Stripes alternate by segment, so an odd count leaves two segments of the plain colour side
      // by side where the circle closes.
      const Color cloth = s % 2 ? stripe : color;
      // In the top ring c and d meet at the apex, so a triangle is enough.
      if (r + 1 == rings) {
        Face(m, {a, b, c}, n, cloth);
        // The inner side is a second face with the reversed normal, a little darker than the outer
        // one.
        if (!closed) Face(m, {a, b, c}, -n, Shade(cloth, 0.8f));
      } else {
        Face(m, {a, b, c, d}, n, cloth);
        if (!closed) Face(m, {a, b, c, d}, -n, Shade(cloth, 0.8f));
      }
    }
  if (closed)
    for (int s = 0; s < segments; ++s) Face(m, {center, point(0, s), point(0, s + 1)}, Vector3::Down(), color);
}

}  // namespace Engine::MeshBuilder
