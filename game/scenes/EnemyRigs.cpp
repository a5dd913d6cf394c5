/*
 * Assembles a whole enemy out of nodes and components and returns pointers to the parts. BuildBody
 * makes what both kinds share and fills the common half of the rig; the soldier and zombie
 * builders then add their hit zones, behaviour, health bar and radar mark, the soldier also its
 * gun and ragdoll. The order matters: the setup lambdas copy pointers out of the rig, so each part
 * must exist before the component that refers to it is added.
 */
#include "game/scenes/EnemyRigs.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/fx/LightFlash.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/EnemyRagdoll.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/enemies/ZombieDamagable.h"
#include "game/enemies/ZombieHealthBar.h"
#include "game/gamestate/Layers.h"
#include "game/player/bullets/EnemyBullet.h"
#include "game/scenes/EnemyAnimatorControllers.h"
#include "game/scenes/HumanoidFigure.h"
#include "game/scenes/Sounds.h"
#include "game/ui/hud/EnemyRadarableObject.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;

namespace {

Node& Child(Node& parent, const char* name, Vector3 local) {
  Node& n = parent.GetScene().CreateNode(name, &parent);
  n.SetLocalPosition(local);
  return n;
}

// A hit zone: a collider on the damagable layer inside a kinematic ragdoll body.
template <class Zone, class Shape, class Configure>
Node& AddHitZone(Node& parent, const char* name, Vector3 local, Configure&& shape) {
  Node& n = Child(parent, name, local);
  n.layer = Engine::Layers::NameToLayer(Layers::EnemyDamagable);
  n.AddComponent<Shape>(shape);
  // Kinematic keeps gravity and contacts from moving the zone, so it stays where its parent
  // carries it.
  n.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& r) {
    r.isKinematic = true;
    r.mass = 5;
  });
  n.AddComponent<Zone>();
  return n;
}

// Everything the soldier and the zombie share, up to (not including) the enemy behaviour.
Humanoid BuildBody(Engine::Scene& scene, const char* name, const EnemyRigOptions& o, EnemyRigParts& rig,
                   std::shared_ptr<const Engine::AnimatorController> controller, const HumanoidOptions& body) {
  // Must run before anything else in a builder, since the callers dereference rig.node straight
  // afterwards. The returned figure gives access to the bones, which the soldier needs for its gun
  // and ragdoll.
  Node& node = scene.CreateNode(name);
  node.layer = Engine::Layers::IgnoreQueries;
  node.tag = "EnemyCountTag";
  node.SetPosition(o.position);
  node.SetEulerAngles({0, o.yaw, 0});
  rig.node = &node;
  rig.controller = &node.AddComponent<Engine::CharacterController>([](Engine::CharacterController& c) {
    c.height = 1.9f;
    c.radius = 0.35f;
    // Half the height, so the capsule's lower end rests on the node's origin: 0.95 - 1.9 / 2 = 0.
    // The node's position is therefore the point on the ground.
    c.center = {0, 0.95f, 0};
  });
  rig.animator = &node.AddComponent<Engine::Animator>([&](Engine::Animator& a) { a.controller = controller; });
  rig.agent = &node.AddComponent<Engine::NavAgent>([](Engine::NavAgent& a) {
    // Same radius and height as the character controller above; change them together, or paths
    // will be planned for a body of another size than the one that walks them.
    a.radius = 0.35f;
    a.height = 1.9f;
    a.updateRotation = false;
  });

  rig.eye = &Child(node, "Eye", {0, 1.6f, 0.2f});
  rig.blood = &Child(node, "Blood", {0, 1.2f, 0});
  // One burst per play, with no steady emission. World space leaves the drops where they were
  // spilled while the enemy moves on. The cap of 16 holds one burst of 12 but not two at once,
  // which would need 24.
  rig.blood->AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) {
    p.duration = 0.5f;
    p.looping = false;
    p.burstCount = 12;
    p.emissionRate = 0;
    p.startLifetime = 0.5f;
    p.startSize = 0.05f;
    p.gravityModifier = 1;
    p.simulationSpace = Engine::ParticleSpace::World;
    p.maxParticles = 16;
  });

  rig.healthBarHolder = &Child(node, "HealthBar", {0, 2.2f, 0});
  Node& fill = Child(*rig.healthBarHolder, "Fill", {});
  rig.healthBarFill = &fill.AddComponent<Engine::Image>([](Engine::Image& i) {
    i.fillMethod = Engine::Image::FillMethod::Horizontal;
    i.color = Engine::Color::Red();
  });

  // Made at the scene's root instead of under the enemy: as children they would move along with
  // it, and it could never reach them.
  for (size_t i = 0; i < o.waypoints.size(); ++i) {
    Node& w = scene.CreateNode(std::string(name) + " Waypoint " + std::to_string(i));
    w.SetPosition(o.waypoints[i]);
    rig.waypoints.push_back(&w);
  }
  const Humanoid figure = BuildHumanoid(node, body);
  rig.figure = figure.figure;
  return figure;
}

void RadarMark(Node& node, const EnemyRigOptions& o) {
  if (!o.radarIcon) return;
  node.AddComponent<UI::EnemyRadarableObject>(
      [&](UI::EnemyRadarableObject& r) { r.RadarableImagePrefab = o.radarIcon; });
}

}  // namespace

// The layers of the enemies' own capsules and hit zones are left out, so neither its own body nor
// another enemy blocks the view from the eye.
Engine::LayerMask EnemyVisionLayers() {
  return Engine::LayerMask::Of(Engine::Layers::Default) | Engine::Layers::MaskOf({Layers::Player, Layers::Vehicle});
}

Node& BuildEnemyBulletTemplate(Engine::Scene& scene) {
  Node& bullet = scene.CreateNode("EnemyBullet");
  // Goes inactive before the bullet component is added, so that component meets an inactive node
  // from the start.
  bullet.SetActive(false);
  bullet.AddComponent<EnemyBullet>([](EnemyBullet& b) {
    // At this speed the lifetime of 3 s gives a reach of about 300 m.
    b.speed = 100;
    b.damage = 5;
    b.lifeTime = 3;
    b.hitLayers = Engine::Layers::DefaultQueryMask() & ~Engine::LayerMask::Of(Engine::Layers::EnemyDamagable);
  });
  return bullet;
}

SoldierRig BuildSoldierRig(Engine::Scene& scene, const SoldierRigOptions& o) {
  SoldierRig rig;
  HumanoidOptions body;
  body.arms = HumanoidArms::HoldingGun;
  body.look = SoldierLook(o.look);
  const Humanoid figure = BuildBody(scene, "Soldier", o, rig, SharedSoldierAnimatorController(), body);
  Node& node = *rig.node;

  rig.item = &Child(node, "DropItem", {0, 1, 0.3f});
  rig.item->SetActive(false);

  // The gun hangs on the spine, which aims it; the arms rest round it.
  rig.spine = figure.Bone(HumanoidBone::Spine);
  // The spine is the parent, so turning that bone swings the gun, its muzzle and its sound
  // together.
  Node& gun = Child(*rig.spine, "Gun", HumanoidGunHold::kRightHand + Vector3(0, 0, 0.1f));
  Node& gunMesh = Child(gun, "GunMesh", {0, 0.02f, 0.25f});
  // Only the mesh node is scaled. The same scale on the gun would reach the muzzle too and pull it
  // from 0.6 back to 0.39 along z.
  gunMesh.SetLocalScale({0.07f, 0.11f, 0.65f});
  gunMesh.AddComponent<Engine::MeshRenderer>([](Engine::MeshRenderer& m) { m.color = {0.14f, 0.14f, 0.15f}; });
  rig.muzzle = &Child(gun, "Muzzle", {0, 0.02f, 0.6f});
  Engine::ParticleSystem& flash = rig.muzzle->AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) {
    p.duration = 0.05f;
    p.looping = false;
    p.burstCount = 4;
    p.emissionRate = 0;
    p.startLifetime = 0.05f;
    p.maxParticles = 8;
  });
  // Without a template from the caller, each soldier adds one more inactive bullet node to the
  // scene; pass one in when building many.
  rig.bulletTemplate = o.bulletTemplate ? o.bulletTemplate : &BuildEnemyBulletTemplate(scene);
  auto& fireSound = gun.AddComponent<Engine::AudioSource>([](Engine::AudioSource& a) {
    a.clip = Sounds::Shared().enemyShot;
    a.spatial = true;
  });
  // Comes after the sound, the muzzle and the flash because the lambda takes their addresses. The
  // light flash is added to the muzzle right inside it.
  rig.weapon = &gun.AddComponent<EnemyWeapon>([&](EnemyWeapon& w) {
    w.FireSound = &fireSound;
    w.BulletPrefab = rig.bulletTemplate;
    w.BulletPosition = rig.muzzle;
    w.FireParticleSystem = &flash;
    w.FireFlash = &rig.muzzle->AddComponent<Engine::LightFlash>();
  });

  // The zones hang on the root, not on the bones, so they do not follow the animation. The head
  // spans 1.55 to 1.85 m and the body 0.6 to 1.5 m; they do not overlap, so a point lies in one
  // zone at most.
  rig.head = &AddHitZone<EnemyDamagableHead, Engine::SphereCollider>(
      node, "Head", {0, 1.7f, 0}, [](Engine::SphereCollider& s) { s.radius = 0.15f; });
  rig.body = &AddHitZone<EnemyDamagable, Engine::BoxCollider>(
      node, "Body", {0, 1.05f, 0}, [](Engine::BoxCollider& b) { b.size = {0.45f, 0.9f, 0.3f}; });

  rig.soldier = &node.AddComponent<EnemyBehaviour>([&](EnemyBehaviour& e) {
    e.VisionSettings.VisionPosition = rig.eye;
    e.VisionSettings.VisionLayers = EnemyVisionLayers();
    for (Node* w : rig.waypoints) e.PatrollingSettings.Waypoints.push_back({w, o.waitTime});
    e.WeaponSettings.Weapon = rig.weapon;
    e.DeathSettings.Items.push_back(rig.item);
    e.SettingsIK.Spine = rig.spine;
    e.BloodEffect = rig.blood->GetComponent<Engine::ParticleSystem>();
    // Runs last, so the caller's values win over everything set above, the waypoint list included.
    // The test is needed because calling an empty std::function throws.
    if (o.configure) o.configure(e);
  });
  rig.healthBar = &node.AddComponent<EnemyHealthBar>([&](EnemyHealthBar& h) {
    h.holder = rig.healthBarHolder;
    h.fillImage = rig.healthBarFill;
  });
  node.AddComponent<EnemyRagdoll>([&](EnemyRagdoll& r) {
    using H = HumanoidBone;
    // Each pair names the bone where a part begins and the one where it ends; the left upper arm,
    // index 3, runs from its own bone to the forearm's. The position in this table becomes the
    // index in the ragdoll's parts and ends, so the order must match the one EnemyRagdoll uses.
    const std::pair<H, H> parts[EnemyRagdoll::PartCount] = {
        {H::Hips, H::Spine},          {H::Chest, H::Neck},           {H::Head, H::Head},
        {H::LeftUpperArm, H::LeftForearm}, {H::LeftForearm, H::LeftHand}, {H::RightUpperArm, H::RightForearm},
        {H::RightForearm, H::RightHand},   {H::LeftThigh, H::LeftShin},   {H::LeftShin, H::LeftFoot},
        {H::RightThigh, H::RightShin},     {H::RightShin, H::RightFoot}};
    for (int i = 0; i < EnemyRagdoll::PartCount; ++i) {
      r.parts[static_cast<size_t>(i)] = figure.Bone(parts[i].first);
      // A bone paired with itself marks a part without an end bone. The head is the one such
      // entry, so its slot in ends keeps its default.
      if (parts[i].second != parts[i].first) r.ends[static_cast<size_t>(i)] = figure.Bone(parts[i].second);
    }
    // Just the visible mesh is handed over, not the gun node that carries the weapon, the sound
    // and the muzzle.
    r.held = &gunMesh;
  });
  RadarMark(node, o);
  return rig;
}

ZombieRig BuildZombieRig(Engine::Scene& scene, const ZombieRigOptions& o) {
  ZombieRig rig;
  HumanoidOptions body;
  body.arms = HumanoidArms::Reaching;
  body.look = ZombieLook(o.look);
  // The returned figure is dropped, as nothing here is attached to the zombie's bones.
  BuildBody(scene, "Zombie", o, rig, SharedZombieAnimatorController(), body);
  Node& node = *rig.node;

  // Same places and sizes as the soldier's zones, but with the zombie's own damage components.
  rig.head = &AddHitZone<ZombieDamagableHead, Engine::SphereCollider>(
      node, "Head", {0, 1.7f, 0}, [](Engine::SphereCollider& s) { s.radius = 0.15f; });
  rig.body = &AddHitZone<ZombieDamagable, Engine::BoxCollider>(
      node, "Body", {0, 1.05f, 0}, [](Engine::BoxCollider& b) { b.size = {0.45f, 0.9f, 0.3f}; });

  // Reads the eye, the waypoints and the blood effect that BuildBody stored in the rig. As with
  // the soldier, configure comes last and may overwrite them.
  rig.zombie = &node.AddComponent<ZombieBehaviour>([&](ZombieBehaviour& z) {
    z.visionPosition = rig.eye;
    z.visionLayers = EnemyVisionLayers();
    for (Node* w : rig.waypoints) z.waypoints.push_back({w, o.waitTime});
    z.bloodEffect = rig.blood->GetComponent<Engine::ParticleSystem>();
    if (o.configure) o.configure(z);
  });
  rig.healthBar = &node.AddComponent<ZombieHealthBar>([&](ZombieHealthBar& h) {
    h.holder = rig.healthBarHolder;
    h.fillImage = rig.healthBarFill;
  });
  RadarMark(node, o);
  return rig;
}

}  // namespace Brakka
