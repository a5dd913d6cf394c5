/*
 * Assembles a car under one root node: first colliders and meshes, then the rigidbody, seat and
 * exit points, wheels, sounds and effects, and last the game components. That order matters, since
 * the later components are handed pointers to nodes and sounds made before them. Offsets are in
 * the car's local space, with y up and z forward. The returned rig holds plain pointers and owns
 * nothing.
 */
#include "game/scenes/VehicleRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/gamestate/Layers.h"
#include "game/scenes/Props.h"
#include "game/scenes/Sounds.h"
#include "game/vehicles/EasySuspension.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleHP.h"
#include "game/vehicles/WheelDrive.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;

namespace {

constexpr float kWheelRadius = 0.35f;
constexpr float kTrack = 0.8f;      // half the distance between left and right wheels
constexpr float kWheelBase = 1.3f;  // half the distance between front and rear axles

// Adds no collider; callers add one where physics needs it. The size becomes the node's scale,
// which children inherit, so their offsets and sizes are fractions of this box, not metres.
Node& Box(Engine::Scene& scene, const char* name, Node& parent, Vector3 at, Vector3 size, Engine::Color color) {
  Node& n = scene.CreateNode(name, &parent);
  n.SetLocalPosition(at);
  n.SetLocalScale(size);
  n.AddComponent<Engine::MeshRenderer>([&](Engine::MeshRenderer& m) { m.color = color; });
  return n;
}

// An inactive tyre: a dark cylinder turned to roll about the car's x axis.
Node& TyreTemplate(Engine::Scene& scene, Node& car) {
  Node& shape = scene.CreateNode("WheelShape", &car);
  shape.SetActive(false);
  Node& tyre = scene.CreateNode("Tyre", &shape);
  tyre.SetLocalEulerAngles({0, 0, 90});
  tyre.SetLocalScale({2 * kWheelRadius, 0.28f, 2 * kWheelRadius});
  Scenes::Draw(tyre, Scenes::WheelMesh());
  Node& hub = scene.CreateNode("Hub", &tyre);
  hub.SetLocalScale({0.5f, 1.05f, 0.5f});
  hub.AddComponent<Engine::MeshRenderer>([](Engine::MeshRenderer& m) {
    m.primitive = Engine::PrimitiveMesh::Cylinder;
    m.color = {0.6f, 0.6f, 0.62f};
  });
  return shape;
}

}  // namespace

VehicleRig BuildVehicleRig(Engine::Scene& scene, const VehicleRigOptions& o) {
  VehicleRig rig;
  Node& car = scene.CreateNode("Car");
  rig.node = &car;
  car.layer = Engine::Layers::NameToLayer(Layers::Vehicle);
  car.SetPosition(o.position);
  car.SetEulerAngles({0, o.yaw, 0});

  // Repeats the Body box's place and size by hand, so change both together. Its underside lies at
  // 0.3 - 0.6 / 2 = 0, level with the root.
  car.AddComponent<Engine::BoxCollider>([](Engine::BoxCollider& b) {
    b.size = {1.8f, 0.6f, 4.0f};
    b.center = {0, 0.3f, 0};
  });
  // The boxes keep their sizes; only their looks are shaped: a sloped bonnet,
  // bumpers, lamps, a cabin with windows all round.
  rig.bodyMesh = &Box(scene, "Body", car, {0, 0.3f, 0}, {1.8f, 0.6f, 4.0f}, o.color);
  Scenes::Draw(*rig.bodyMesh, Scenes::CarBodyMesh(), o.color);
  Scenes::Draw(scene.CreateNode("Lamps", rig.bodyMesh), Scenes::CarLampsMesh());
  // The cabin sits on the body: its underside is at 0.85 - 0.25 = 0.6, the body's top at 0.3 +
  // 0.3. Its paint is the car's at 80%, so a red of 0.75 becomes 0.6.
  rig.cabin = &Box(scene, "Cabin", car, {0, 0.85f, -0.3f}, {1.6f, 0.5f, 2.0f},
                   {o.color.r * 0.8f, o.color.g * 0.8f, o.color.b * 0.8f});
  Scenes::Draw(*rig.cabin, Scenes::CarCabinMesh(), {o.color.r * 0.8f, o.color.g * 0.8f, o.color.b * 0.8f});
  rig.cabin->layer = car.layer;
  rig.cabin->AddComponent<Engine::BoxCollider>();
  // The windows are the cabin's own now; the screen stays as the place it was.
  Node& screen = scene.CreateNode("Windscreen", rig.cabin);
  // In fractions of the cabin: 0.51 of its 2 m length is 1.02 m ahead of its centre, 2 cm beyond
  // the front face.
  screen.SetLocalPosition({0, 0.1f, 0.51f});
  screen.SetLocalScale({0.9f, 0.6f, 0.02f});

  rig.body = &car.AddComponent<Engine::Rigidbody>([&](Engine::Rigidbody& r) {
    r.mass = o.mass;
    r.angularDrag = 0.05f;
  });
  // Low, as the engine and the floor pan make it: the car leans in turns but rarely rolls.
  rig.body->SetCenterOfMass({0, 0.15f, 0.1f});

  rig.seat = &scene.CreateNode("Seat", &car);
  rig.seat->SetLocalPosition({-0.4f, 0.1f, -0.2f});
  rig.exit = &scene.CreateNode("Exit", &car);
  // The body's left side is at x = -0.9, which leaves 1 m between it and this point.
  rig.exit->SetLocalPosition({-1.9f, 0, -0.2f});

  Node& tyre = TyreTemplate(scene, car);
  // Positions, names and rig.wheels share this order, so an index means the same wheel in each.
  const Vector3 wheelAt[] = {{-kTrack, 0, kWheelBase}, {kTrack, 0, kWheelBase}, {-kTrack, 0, -kWheelBase},
                             {kTrack, 0, -kWheelBase}};
  const char* wheelName[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  for (int i = 0; i < 4; ++i) {
    Node& w = scene.CreateNode(wheelName[i], &car);
    w.SetLocalPosition(wheelAt[i]);
    rig.wheels.push_back(&w.AddComponent<Engine::WheelCollider>([](Engine::WheelCollider& c) {
      c.radius = kWheelRadius;
      c.suspensionDistance = 0.2f;
      c.friction = 1.0f;
    }));
  }

  const Sounds::Library& sounds = Sounds::Shared();
  rig.engineSound = &car.AddComponent<Engine::AudioSource>([&](Engine::AudioSource& a) {
    a.clip = sounds.engineHum;
    a.loop = true;
    a.spatial = true;
    a.volume = 0.6f;
  });
  Node& blast = scene.CreateNode("Explosion", &car);
  blast.SetLocalPosition({0, 0.8f, 0});
  blast.SetLocalEulerAngles({-90, 0, 0});
  // One blast gives about 90 particles: a burst of 60, then 60 a second for half a second. World
  // space leaves them where they were emitted if the wreck moves on, and the negative gravity
  // makes them drift upwards.
  rig.explosion = &blast.AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.5f;
    p.emissionRate = 60;
    p.burstCount = 60;
    p.startLifetime = 1.2f;
    p.startSpeed = 5;
    p.startSize = 0.9f;
    p.startColor = {1.0f, 0.55f, 0.15f, 1};
    p.coneAngle = 60;
    p.gravityModifier = -0.2f;
    p.simulationSpace = Engine::ParticleSpace::World;
  });
  auto& boom = blast.AddComponent<Engine::AudioSource>([&](Engine::AudioSource& a) {
    a.clip = sounds.explosion;
    a.spatial = true;
  });

  // The caller's tuning runs after the wheel shape is set, so it can replace that too. It also
  // runs before the parking brake below reads brakeTorque, so a tuned value holds the parked car
  // as well.
  rig.drive = &car.AddComponent<WheelDrive>([&](WheelDrive& d) {
    d.wheelShape = &tyre;
    if (o.configureDrive) o.configureDrive(d);
  });
  rig.suspension = &car.AddComponent<EasySuspension>();
  rig.hp = &car.AddComponent<VehicleHP>([&](VehicleHP& h) {
    h.explosionSound = &boom;
    h.explosionParticle = rig.explosion;
  });
  rig.vehicle = &car.AddComponent<Vehicle>([&](Vehicle& v) {
    v.playerSit = rig.seat;
    v.playerStand = rig.exit;
    v.idleSound = rig.engineSound;
  });
  // A parked car is held by its brakes until someone drives it.
  for (Engine::WheelCollider* w : rig.wheels) w->brakeTorque = rig.drive->brakeTorque;
  return rig;
}

}  // namespace Brakka
