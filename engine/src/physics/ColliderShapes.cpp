// A collider's Bullet shape: the values it is built from (its key, compared each
// step) and the building, with the reason when no shape can be made.
#include "physics/WorldImpl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "physics/BulletConvert.h"

namespace Engine::PhysicsDetail {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

const char* TypeName(const Collider& c) {
  if (dynamic_cast<const MeshCollider*>(&c)) return "MeshCollider";
  if (dynamic_cast<const TerrainCollider*>(&c)) return "TerrainCollider";
  return "Collider";
}

}  // namespace

int WorldImpl::ShapeTypeOf(const Collider& c) {
  if (dynamic_cast<const CharacterController*>(&c)) return kController;
  if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
  if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return kMesh;
  if (dynamic_cast<const TerrainCollider*>(&c)) return kTerrain;
  return kUnknown;
}

// Gathers the values that decide the shape, so that comparing two keys tells whether it must be
// rebuilt. A caller that passes knownScale must pass it without signs, because it is used as it
// stands.
ShapeKey WorldImpl::KeyOf(const ColliderRecord& r, const Vector3* knownScale) const {
  // Every step, for every collider: the type was found once, when it joined.
  const Collider& c = *r.collider;
  ShapeKey k;
  k.type = r.shapeType;
  // Signs are dropped, so a node mirrored with scale (-2, 1, 1) gets the same key scale as one
  // with (2, 1, 1).
  k.scale = knownScale ? *knownScale : Abs(c.GetNode().LossyScale());
  switch (r.shapeType) {
    case kController: {
      auto& cc = static_cast<const CharacterController&>(c);
      // A controller puts its height in a and its radius in b, while a capsule collider below does
      // the reverse; BuildShape reads a and b only for the latter.
      k.a = cc.height;
      k.b = cc.radius;
      break;
    }
    case kBox:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case kSphere:
      k.a = static_cast<const SphereCollider&>(c).radius;
      break;
    case kCapsule:
      k.a = static_cast<const CapsuleCollider&>(c).radius;
      k.b = static_cast<const CapsuleCollider&>(c).height;
      break;
    case kMesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      // The address and the counts stand for the arrays, which keeps the comparison cheap for
      // large meshes. Values changed in place leave the key equal.
      k.data = m.vertices.data();
      k.n0 = m.vertices.size();
      k.n1 = m.indices.size();
      break;
    }
    case kTerrain:
      if (const Terrain* t = c.GetNode().GetComponent<Terrain>()) {
        k.dims = t->size;
        k.a = float(t->heightmapResolution);
        k.data = t->heights.data();
        k.n0 = t->heights.size();
      } else {
        // The missing terrain shows in the type, so the key changes once a Terrain is added to the
        // node.
        k.type = kTerrainMissing;
      }
      break;
    default:
      break;
  }
  return k;
}

// Builds into locals and hands them to the record only at the end, so a failed build leaves the
// old shape and key as they were. An existing shape with an equal key is kept. False means that no
// shape could be made.
bool WorldImpl::BuildShape(ColliderRecord& r) {
  const ShapeKey k = KeyOf(r);
  if (r.shape && k == r.key) return true;
  const Collider& c = *r.collider;
  const std::string& name = c.GetNode().name;
  const Vector3 s = k.scale;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::vector<float> heights;
  Vector3 offset;
  // Stays 0 for meshes and terrain, which have no volume worked out here.
  float volume = 0;
  std::string problem;

  auto capsule = [&](float radius, float height) {
    // A capsule stays round, so the larger of the x and z scales sets its radius.
    const float rad = std::max(1e-3f, radius * std::max(s.x, s.z));
    // The height includes both caps while Bullet wants the cylinder between them: height 2 and
    // radius 0.5 at scale 1 give 1. A height below two radii gives 0, which is a sphere.
    const float cyl = std::max(0.0f, height * s.y - 2 * rad);
    volume = Pi * rad * rad * cyl + 4.0f / 3.0f * Pi * rad * rad * rad;
    shape = std::make_unique<btCapsuleShape>(rad, cyl);
  };

  switch (k.type) {
    case kController: {
      auto& cc = static_cast<const CharacterController&>(c);
      capsule(cc.radius, cc.height);
      break;
    }
    case kBox: {
      // Half sizes have a floor of 0.001, so a box with a zero side still has some thickness.
      const Vector3 half = Vector3::Max(Vector3::Scale(Abs(k.dims), s) * 0.5f, {1e-3f, 1e-3f, 1e-3f});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps its margin inside the box; a thin box needs a thinner one.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      volume = 8 * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case kSphere: {
      // A sphere cannot become an ellipsoid, so the largest scale decides.
      const float rad = std::max(1e-3f, k.a * std::max({s.x, s.y, s.z}));
      volume = 4.0f / 3.0f * Pi * rad * rad * rad;
      shape = std::make_unique<btSphereShape>(rad);
      break;
    }
    case kCapsule:
      capsule(k.a, k.b);
      break;
    case kMesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      auto tm = std::make_unique<btTriangleMesh>(true, false);
      const int count = static_cast<int>(m.vertices.size());
      bool bad = m.indices.size() % 3 != 0;
      // Stopping while i + 2 is in range leaves out an incomplete last triangle: seven indices
      // give two triangles.
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const int a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) {
          bad = true;
          continue;
        }
        tm->addTriangle(ToBt(Vector3::Scale(m.vertices[size_t(a)], s)),
                        ToBt(Vector3::Scale(m.vertices[size_t(b)], s)),
                        ToBt(Vector3::Scale(m.vertices[size_t(d)], s)), false);
      }
      if (bad && !r.loggedNoShape)
        Log::Error("MeshCollider: '" + name +
                   "' has indices out of range or not in threes; those triangles are left out.");
      if (tm->getNumTriangles() == 0) {
        problem = "MeshCollider: '" + name + "' has no triangles; give it vertices and indices in threes.";
        break;
      }
      // The shape refers to the triangle mesh without owning it, so the mesh is kept as well and
      // ends up in the record beside the shape.
      shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true, true);
      mesh = std::move(tm);
      break;
    }
    case kTerrain: {
      const Terrain& t = *c.GetNode().GetComponent<Terrain>();
      const int res = t.heightmapResolution;
      // The size test also guards the loop over the heights and Bullet's reads of res by res
      // samples.
      if (res < 2 || t.heights.size() != size_t(res) * size_t(res)) {
        problem = "TerrainCollider: the Terrain of '" + name +
                  "' needs heightmapResolution² heights (run Validate after setting them).";
        break;
      }
      const float maxHeight = std::max(1e-3f, t.size.y);
      heights.resize(t.heights.size());
      // Heights are fractions of size.y, clamped to 0..1 first: 0.5 with a size.y of 20 becomes
      // 10. Bullet keeps a pointer to this array, which stays valid when the vector is moved into
      // the record.
      for (size_t i = 0; i < heights.size(); ++i) heights[i] = Clamp01(t.heights[i]) * t.size.y;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), 0.0f, maxHeight, 1, false);
      // There is one cell fewer than there are samples: 101 samples over 100 units are 1 unit
      // apart. Heights are already in units, so y takes the node's scale alone.
      hf->setLocalScaling(btVector3(t.size.x / float(res - 1) * s.x, s.y, t.size.z / float(res - 1) * s.z));
      // Bullet centres a height field on its bounds; our terrain starts at the node.
      offset = {t.size.x * 0.5f, maxHeight * 0.5f, t.size.z * 0.5f};
      shape = std::move(hf);
      break;
    }
    case kTerrainMissing:
      problem = "TerrainCollider: '" + name + "' has no Terrain component; add one to the same node.";
      break;
    default:
      problem = std::string(TypeName(c)) + ": '" + name + "' has a collider type the physics world does not know.";
      break;
  }
  if (!shape) {
    if (!r.loggedNoShape && !problem.empty()) Log::Error(problem);
    // Set so that a later failing attempt does not log the same problem again.
    r.loggedNoShape = true;
    return false;
  }
  // The old shape goes first because it may still point at the old mesh and heights, which the
  // next two lines free.
  r.shape.reset();
  r.mesh = std::move(mesh);
  r.heights = std::move(heights);
  r.shape = std::move(shape);
  r.key = k;
  r.shapeOffset = offset;
  r.volume = volume;
  return true;
}

}  // namespace Engine::PhysicsDetail
