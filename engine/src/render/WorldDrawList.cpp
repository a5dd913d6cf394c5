/*
 * Records lines and billboards during a frame and later turns them into textured triangles facing
 * a given camera. The recording calls store items, with line points in one shared array;
 * BuildGeometry expands them in order into vertices and batches. Items last until the first
 * recording call of a later frame, or until Clear.
 */
#include "engine/render/WorldDrawList.h"

#include <cmath>

#include "engine/core/World.h"

namespace Engine {

namespace {
// The added half rounds to nearest: 0.5 becomes 128, and 1.0 still gives 255.
uint8_t ToByte(float c) { return static_cast<uint8_t>(Clamp01(c) * 255.0f + 0.5f); }

WorldVertex MakeVertex(Vector3 p, float u, float v, Color c) {
  return {p.x, p.y, p.z, u, v, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
}  // namespace

WorldDrawList::WorldDrawList(World* world) : world_(world) {}

void WorldDrawList::Clear() {
  items_.clear();
  points_.clear();
  vertices_.clear();
  batches_.clear();
}

void WorldDrawList::BeginItem() {
  // Without a world there is no frame to compare, so items pile up until Clear is called.
  if (!world_) return;
  // Items recorded between frames count towards the next one: at frame count 7 they are tagged 8,
  // so calls made inside frame 8 add to them instead of wiping them.
  const uint64_t frame = world_->Time().frameCount + (world_->InFrame() ? 0 : 1);
  if (frame != frame_) {
    Clear();
    frame_ = frame;
  }
}

void WorldDrawList::Line(Vector3 from, Vector3 to, float width, Color color) {
  const Vector3 points[2] = {from, to};
  Polyline(points, width, color);
}

void WorldDrawList::Polyline(std::span<const Vector3> points, float width, Color color, bool loop) {
  LineStyle s;
  s.startWidth = s.endWidth = width;
  s.startColor = s.endColor = color;
  s.loop = loop;
  Polyline(points, s);
}

void WorldDrawList::Polyline(std::span<const Vector3> points, const LineStyle& s) {
  if (!recording_) return;
  // Runs before the size test, so even a line too short to store drops the items of an earlier
  // frame.
  BeginItem();
  if (points.size() < 2) return;
  Item item{};
  item.billboard = false;
  item.blend = s.blend;
  item.texture = s.texture;
  // An index, not a pointer, because points_ may move as it grows.
  item.firstPoint = static_cast<uint32_t>(points_.size());
  item.pointCount = static_cast<uint32_t>(points.size());
  item.startColor = s.startColor;
  item.endColor = s.endColor;
  item.startWidth = s.startWidth;
  item.endWidth = s.endWidth;
  // Two points cannot enclose anything; closing them would only draw the same segment twice.
  item.loop = s.loop && points.size() > 2;
  points_.insert(points_.end(), points.begin(), points.end());
  items_.push_back(item);
}

void WorldDrawList::Billboard(Vector3 position, Vector2 size, Color color, TextureHandle texture, float rotation,
                              BlendMode blend) {
  if (!recording_) return;
  BeginItem();
  // Phrased as a negation so that NaN sizes are rejected too.
  if (!(size.x > 0 && size.y > 0)) return;
  Item item{};
  item.billboard = true;
  item.blend = blend;
  item.texture = texture;
  item.position = position;
  item.size = size;
  item.rotation = rotation;
  item.startColor = item.endColor = color;
  items_.push_back(item);
}

void WorldDrawList::AddVertices(const Item& item, const WorldVertex* v, int n) {
  // Only the last batch is compared, which preserves drawing order: textures A, B, A make three
  // batches.
  if (batches_.empty() || batches_.back().texture != item.texture || batches_.back().blend != item.blend)
    batches_.push_back({item.texture, item.blend, static_cast<uint32_t>(vertices_.size()), 0});
  vertices_.insert(vertices_.end(), v, v + n);
  batches_.back().count += static_cast<uint32_t>(n);
}

void WorldDrawList::Quad(const Item& item, const WorldVertex (&c)[4]) {
  // The corners must run around the edge, as the quad is split along the diagonal from 0 to 2.
  const WorldVertex tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  AddVertices(item, tris, 6);
}

// Leaves the items untouched, so it can be called again for another camera. `right` and `up`
// should be unit vectors, since billboard sizes scale them directly.
void WorldDrawList::BuildGeometry(Vector3 eye, Vector3 right, Vector3 up) {
  vertices_.clear();
  batches_.clear();
  for (const Item& item : items_) {
    if (item.billboard) {
      const float cs = std::cos(item.rotation * Deg2Rad), sn = std::sin(item.rotation * Deg2Rad);
      const Vector3 r = (right * cs + up * sn) * (item.size.x * 0.5f);
      const Vector3 u = (up * cs - right * sn) * (item.size.y * 0.5f);
      const Vector3 p = item.position;
      const Color c = item.startColor;
      const WorldVertex corners[4] = {MakeVertex(p - r - u, 0, 0, c), MakeVertex(p - r + u, 0, 1, c),
                                      MakeVertex(p + r + u, 1, 1, c), MakeVertex(p + r - u, 1, 0, c)};
      Quad(item, corners);
    } else {
      BuildLine(item, eye, up);
    }
  }
}

// A ribbon through the points whose flat side turns toward the eye at every point.
void WorldDrawList::BuildLine(const Item& item, Vector3 eye, Vector3 up) {
  const Vector3* pts = &points_[item.firstPoint];
  const int n = static_cast<int>(item.pointCount);
  const int count = item.loop ? n + 1 : n;  // a loop repeats its first point at the end
  // Wraps in both directions: at(-1) is the last point and at(n) the first, which a loop needs at
  // its joint.
  auto at = [&](int i) { return pts[((i % n) + n) % n]; };
  float total = 0;
  for (int i = 1; i < count; ++i) total += Vector3::Distance(at(i - 1), at(i));
  // When all points coincide there is no direction to follow, and t below would divide by zero.
  if (total <= 0) return;

  float travelled = 0;
  WorldVertex prevLeft{}, prevRight{};
  for (int i = 0; i < count; ++i) {
    const Vector3 p = at(i);
    if (i > 0) travelled += Vector3::Distance(at(i - 1), p);
    Vector3 tangent;
    // The direction runs from the previous point to the next, so neighbouring quads share an edge
    // at a bend. The ends of an open line use their single neighbour.
    if (item.loop)
      tangent = at(i + 1) - at(i - 1);
    else
      tangent = (i + 1 < n ? at(i + 1) : p) - (i > 0 ? at(i - 1) : p);
    Vector3 side = Vector3::Cross(tangent, eye - p).Normalized();
    // The 0.5 only separates a unit vector from a zero one. Right is the last resort, for a
    // tangent that also runs along `up`.
    if (side.SqrMagnitude() < 0.5f) side = Vector3::Cross(tangent, up).Normalized();  // seen end-on
    if (side.SqrMagnitude() < 0.5f) side = Vector3::Right();
    // Measured by distance, not by index: points at 0, 1 and 4 along a line get t = 0, 0.25 and 1.
    const float t = travelled / total;
    const float halfWidth = LerpUnclamped(item.startWidth, item.endWidth, t) * 0.5f;
    const Color c = Color::Lerp(item.startColor, item.endColor, t);
    const WorldVertex left = MakeVertex(p - side * halfWidth, t, 0, c);
    const WorldVertex right = MakeVertex(p + side * halfWidth, t, 1, c);
    if (i > 0) {
      const WorldVertex quad[4] = {prevLeft, prevRight, right, left};
      Quad(item, quad);
    }
    prevLeft = left;
    prevRight = right;
  }
}

}  // namespace Engine
