#pragma once
// The look of the world, built in code: painted ground and the low-poly meshes
// of props, guns, cars and aircraft. Only what is drawn: the builders make
// meshes and drawn child nodes, never colliders, so a rig keeps the colliders
// and node names its gameplay relies on and only changes its looks.
//
// Meshes are made once per process and shared by every node that draws them.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/SurfaceTexture.h"

namespace Engine {
class Node;
class Scene;
}  // namespace Engine

namespace Brakka::Scenes {

/// The four painted layers of the ground, in the terrain's layer order.
inline constexpr Engine::SurfaceTexture kGroundLayers[4] = {
    Engine::SurfaceTexture::Grass, Engine::SurfaceTexture::Dirt, Engine::SurfaceTexture::Rock,
    Engine::SurfaceTexture::Sand};

/// Says how much of each ground layer (grass, dirt, rock, sand) covers a point of
/// the ground, in world metres on x and z; the weights need not add up to 1.
using GroundPainter = std::function<void(float x, float z, float weights[4])>;

/// A flat painted ground named `name` whose lowest corner is `corner`, `size`
/// metres along x and z: a Terrain with the four layers painted by `paint` over a
/// splat map of `cells` x `cells`, drawn by a MeshRenderer blending their
/// textures. It has no collider: the scene's floor collider stays the ground.
Engine::Node& BuildPaintedGround(Engine::Scene& scene, const char* name, Engine::Vector3 corner, Engine::Vector2 size,
                                 int cells, const GroundPainter& paint);

/// Gives a node's MeshRenderer a surface texture, `scale` metres a repeat, and
/// turns its colour into a tint near white so the texture shows its own colours.
void Texture(Engine::Node& node, Engine::SurfaceTexture surface, float scale,
             Engine::Color tint = Engine::Color::White());

/// Gives a node a MeshRenderer drawing `mesh` (or sets the one it has), tinted `color`.
void Draw(Engine::Node& node, std::shared_ptr<Engine::Mesh> mesh, Engine::Color color = Engine::Color::White());

// --- meshes ------------------------------------------------------------------------------
// Each is built on first use and shared. "Unit" meshes fill the 1 m box (or the
// primitive) they stand in for, so a node keeps its scale and only its look changes.

enum class GunLook { Rifle, Pistol, Shotgun, SMG, Sniper };
/// The look that fits a weapon's name: "Pistol", "Shotgun", "SMG", "Sniper" or
/// "Marksman" (any case, anywhere in the name); a rifle for every other.
GunLook GunLookFor(std::string_view weaponName);
/// A gun in metres, the grip at the origin, the barrel along +z ending near 0.6 m
/// (where the rigs put the muzzle), the top up.
std::shared_ptr<Engine::Mesh> GunMesh(GunLook look);

/// A car's lower body in the unit box (the rig scales it to 1.8 x 0.6 x 4 m): the
/// paint is white for the renderer's colour to tint, bumpers and sills dark.
std::shared_ptr<Engine::Mesh> CarBodyMesh();
/// Head and tail lamps and the grille over the body, in the same unit box, untinted.
std::shared_ptr<Engine::Mesh> CarLampsMesh();
/// The cabin in the unit box: sloped screens, a narrower roof, dark windows.
std::shared_ptr<Engine::Mesh> CarCabinMesh();
/// A tyre (dark) with its rim and hub in the unit cylinder (1 across, 2 along y).
std::shared_ptr<Engine::Mesh> WheelMesh();

/// A transport plane's parts in metres about their nodes.
std::shared_ptr<Engine::Mesh> PlaneFuselageMesh();
std::shared_ptr<Engine::Mesh> PlaneWingsMesh();
std::shared_ptr<Engine::Mesh> PlaneFinMesh();
std::shared_ptr<Engine::Mesh> PlaneStabiliserMesh();
/// A helicopter's parts in metres about their nodes.
std::shared_ptr<Engine::Mesh> HelicopterCabinMesh();
std::shared_ptr<Engine::Mesh> HelicopterTailMesh();
std::shared_ptr<Engine::Mesh> HelicopterRotorMesh();
/// A parachute canopy in metres, its rim at the node: striped cloth seen from
/// inside and out.
std::shared_ptr<Engine::Mesh> CanopyMesh();

/// A wooden crate in the unit box: panels inside a frame of boards.
std::shared_ptr<Engine::Mesh> CrateMesh();
/// A barrel standing in the unit box, with its hoops.
std::shared_ptr<Engine::Mesh> BarrelMesh();
/// A pitched roof in metres over a house `width` x `depth` (ridge along x), eaves at the node.
std::shared_ptr<Engine::Mesh> RoofMesh(float width, float depth);
/// A door leaf in the unit box: planks, a frame and a handle on the +x side.
std::shared_ptr<Engine::Mesh> DoorMesh();
/// A tree in metres standing on the node: a trunk and three cones of leaves, `kind`
/// 0..2 varying its shape and colour.
std::shared_ptr<Engine::Mesh> TreeMesh(int kind);

/// Trees (drawn only: no collider, for beyond the walls) at the given feet.
void PlantTrees(Engine::Scene& scene, const std::vector<Engine::Vector3>& feet);

}  // namespace Brakka::Scenes
