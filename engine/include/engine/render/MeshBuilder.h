#pragma once
// Building meshes in code: a terrain's surface with its painted layers, and the
// low-poly parts (boxes, tubes, cones, wedges, domes) that props, guns and cars
// are put together from. Every part is appended to a Mesh in that mesh's local
// space with flat faces and its own vertex colour (multiplied with the
// MeshRenderer's colour), so a whole prop is one mesh and one draw.
//
// Costs a few allocations per part: build once in a scene builder and share the
// mesh (MeshRenderer::mesh) between copies, not every frame.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Terrain;

namespace MeshBuilder {

/// The surface of `terrain` in its node's space (metres; heights times size.y),
/// one vertex per height sample, with the weights of its first four painted layers
/// blended between splat cells in Mesh::layerWeights. Empty (logged) when the
/// terrain's arrays do not match its resolution.
Mesh FromTerrain(const Terrain& terrain);

/// A box of `size` metres centred on `center`, turned by `rotation` about its centre.
void Box(Mesh& m, Vector3 center, Vector3 size, Color color, Quaternion rotation = Quaternion::Identity());
/// A six-sided solid from eight corners: the bottom four, then the top four above
/// them, each four going round the same way (a tapered box, a car's cabin, a wing).
void Hull(Mesh& m, const Vector3 (&corners)[8], Color color);
/// A round bar from `from` to `to`, `radiusFrom` wide at the start and `radiusTo` at
/// the end (0 makes a cone), closed at both ends, with `segments` sides (at least 3).
void Tube(Mesh& m, Vector3 from, Vector3 to, float radiusFrom, float radiusTo, int segments, Color color);
/// A roof: a box of `size` whose top edges meet in a ridge along x at the top face.
void Wedge(Mesh& m, Vector3 center, Vector3 size, Color color, Quaternion rotation = Quaternion::Identity());
/// The upper part of a squashed sphere: `radius` across, `height` tall, its rim at
/// `center`, open below and seen from both sides (a parachute canopy, a tree crown
/// turned solid by `closed`, which adds the bottom disc).
/// `stripe` colours every other segment (the colour itself when left clear).
void Dome(Mesh& m, Vector3 center, float radius, float height, int segments, int rings, Color color,
          bool closed = false, Color stripe = Color::Clear());

}  // namespace MeshBuilder
}  // namespace Engine
