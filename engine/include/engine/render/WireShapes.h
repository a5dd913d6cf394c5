#pragma once
// Outlines of the physics shapes and of a few helper figures, drawn as 3-D
// lines into a WorldDrawList: for debug views. Each call queues a handful of
// polylines built on the stack (nothing is allocated once the list has grown).
// Sizes are metres, angles degrees; `width` is the line width in metres.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class WorldDrawList;

namespace Wire {

/// A circle about `center` in the plane whose normal is `normal`.
void Circle(WorldDrawList& list, Vector3 center, Vector3 normal, float radius, float width, Color color);
/// The twelve edges of a box: `halfExtents` along the axes of `rotation`.
void Box(WorldDrawList& list, Vector3 center, Quaternion rotation, Vector3 halfExtents, float width, Color color);
/// Three great circles.
void Sphere(WorldDrawList& list, Vector3 center, float radius, float width, Color color);
/// A capsule along the local Y of `rotation`; `height` is the full height, caps included.
void Capsule(WorldDrawList& list, Vector3 center, Quaternion rotation, float radius, float height, float width,
             Color color);
/// A view cone: from `apex` along `direction`, `halfAngle` degrees wide, `length` long
/// (its rim and four edges).
void Cone(WorldDrawList& list, Vector3 apex, Vector3 direction, float halfAngle, float length, float width,
          Color color);

}  // namespace Wire
}  // namespace Engine
