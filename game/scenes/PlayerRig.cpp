/*
 * Assembles the player in an order set by its pointers: the root node with controller and
 * animator, the figure that supplies the bones, the weapons under the right hand, the look-at
 * point, the grenade, and then the behaviours that are handed all of these. BuildWeapon serves
 * both carried and ground weapons, with `carried` setting the hand offset and the trigger. The
 * bullet and the grenade exist once each, as inactive templates that the weapons and the player
 * refer to. PlayerRig holds plain pointers to what the scene owns, so it must not be used after
 * those nodes are gone. Ground weapons and later additions reuse the bullet template and hand of
 * an existing rig.
 */
#include "game/scenes/PlayerRig.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/LightFlash.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/TPSCamera.h"
#include "game/camera/TPSCameraRig.h"
#include "game/gamestate/Layers.h"
#include "game/player/FootstepSounds.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/WeaponPickUp.h"
#include "game/player/WeaponPickUpAdditional.h"
#include "game/player/grenades/PlayerGrenade.h"
#include "game/player/grenades/PlayerGrenadeProjectile.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/FootstepSurfaces.h"
#include "game/scenes/HumanoidFigure.h"
#include "game/scenes/Sounds.h"
#include "game/vehicles/PlayerVehicleAbility.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;

namespace {

// Where a carried weapon sits under the right hand.
constexpr Vector3 kWeaponInHand{0, 0, 0.1f};

// The node is switched off before the component is added, so the template itself does not act as a
// bullet in flight.
Node& BulletTemplate(Engine::Scene& scene) {
  Node& bullet = scene.CreateNode("PlayerBullet");
  bullet.SetActive(false);
  bullet.AddComponent<PlayerBullet>([](PlayerBullet& b) {
    // Five body hits fell a soldier or a zombie (100 hp); at the bullet's default
    // of 1 a whole magazine only scratched one.
    b.damage = 20;
    // Leaving out the Player layer lets a shot pass the body of the one who fires it, since the
    // muzzle sits close to that body.
    b.hitLayers = Engine::Layers::DefaultQueryMask() & ~Engine::LayerMask::Of(Engine::Layers::Player);
  });
  return bullet;
}

// A weapon node with its markers; `carried` decides whether its pick-up trigger starts on.
PlayerWeapon& BuildWeapon(Engine::Scene& scene, Node* parent, Node& hand, Node& bulletTemplate,
                          const PlayerRigWeapon& loadout, bool carried) {
  Node& gun = scene.CreateNode(loadout.tag, parent);
  gun.tag = loadout.tag;
  // A ground weapon has no parent, so the hand offset would mean nothing to it; BuildGroundWeapon
  // gives it a world position instead.
  if (carried) gun.SetLocalPosition(kWeaponInHand);
  // Bullets, the shot's sound and its flash share this node, so moving the marker moves all three.
  Node& muzzle = scene.CreateNode("Muzzle", &gun);
  muzzle.SetLocalPosition({0, 0.05f, 0.6f});
  Node& grip = scene.CreateNode("LeftHandGrip", &gun);
  // Where the figure's left hand rests (HumanoidGunHold), within the arm's reach.
  grip.SetLocalPosition({0, -0.05f, 0.15f});
  // Right of the gun and 1.1 m behind it, which gives the view over the shoulder.
  Node& scopeCamera = scene.CreateNode("ScopeCamera", &gun);
  scopeCamera.SetLocalPosition({0.35f, 0.05f, -1.1f});

  Engine::BoxCollider& trigger = gun.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& c) {
    c.size = {0.1f, 0.2f, 0.8f};
    c.isTrigger = true;
  });
  // Setting it inside the configure lambda would run the collider's hooks before it is attached.
  trigger.SetEnabled(!carried);
  auto& fireSound = muzzle.AddComponent<Engine::AudioSource>([](Engine::AudioSource& a) {
    a.clip = Sounds::Shared().gunshot;
    a.spatial = true;
  });
  auto& flash = muzzle.AddComponent<Engine::LightFlash>();
  // The sound, flash and markers are made first because the lambda stores their addresses.
  PlayerWeapon& weapon = gun.AddComponent<PlayerWeapon>([&](PlayerWeapon& w) {
    w.FireSound = &fireSound;
    w.FireFlash = &flash;
    w.BulletPrefab = &bulletTemplate;
    w.BulletPosition = &muzzle;
    w.LeftHandIk = &grip;
    w.MagCapacity = loadout.magCapacity;
    w.BulletsInMag = loadout.bulletsInMag;
    w.BulletsAmount = loadout.bulletsAmount;
    w.ShootFrequency = loadout.shootFrequency;
    w.ScopeSettings.IsAimingAvailable = loadout.isAimingAvailable;
    w.ScopeSettings.IsFPS = false;  // over-the-shoulder aiming: the camera alone zooms
    w.ScopeSettings.CameraPosition = &scopeCamera;
  });
  // Ground and carried weapons are told the same hand and offset, so a gun that is picked up is
  // set for the place where a carried one begins.
  gun.AddComponent<WeaponPickUp>([&](WeaponPickUp& p) {
    p.parentBone = &hand;
    p.localPosition = kWeaponInHand;
  });
  return weapon;
}

// The inactive grenade: a small ball with a body, its blast effect and sound.
// Casts pass it (layer IgnoreQueries), so the crosshair and the arc never stop
// on the grenade in the hand.
PlayerGrenade& GrenadeTemplate(Engine::Scene& scene) {
  Node& g = scene.CreateNode("Grenade");
  g.SetActive(false);
  g.layer = Engine::Layers::IgnoreQueries;
  // A radius of 0.07 makes a ball 0.14 across, the same as the width of the mesh below. The scale
  // is on the mesh's own child node, so it does not shrink this collider as well.
  g.AddComponent<Engine::SphereCollider>([](Engine::SphereCollider& c) { c.radius = 0.07f; });
  g.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& r) {
    r.mass = 0.4f;
    r.angularDrag = 0.5f;
  });
  Node& mesh = scene.CreateNode("GrenadeMesh", &g);
  mesh.SetLocalScale({0.14f, 0.16f, 0.14f});
  mesh.AddComponent<Engine::MeshRenderer>([](Engine::MeshRenderer& m) {
    m.primitive = Engine::PrimitiveMesh::Sphere;
    m.color = {0.22f, 0.3f, 0.18f};
  });
  Node& blast = scene.CreateNode("GrenadeBlast", &g);
  blast.SetLocalEulerAngles({-90, 0, 0});
  auto& fx = blast.AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.3f;
    // With no steady emission the whole blast is the burst of 50, and since it does not loop, one
    // play gives one explosion.
    p.emissionRate = 0;
    p.burstCount = 50;
    p.startLifetime = 0.8f;
    p.startSpeed = 7;
    p.startSize = 0.7f;
    p.startColor = {1.0f, 0.6f, 0.2f, 1};
    p.coneAngle = 80;
    // Particles already thrown out stay on their own paths even if the grenade's node moves or
    // turns.
    p.simulationSpace = Engine::ParticleSpace::World;
  });
  auto& sound = blast.AddComponent<Engine::AudioSource>([](Engine::AudioSource& a) {
    a.clip = Sounds::Shared().explosion;
    a.spatial = true;
  });
  return g.AddComponent<PlayerGrenade>([&](PlayerGrenade& p) {
    p.explosionParticle = &fx;
    p.explosionSound = &sound;
  });
}

// The feet have a source of their own, so a step never cuts off a jump, a hit or
// a weapon sound; the walk and run clips call them at each foot contact.
void AddFootsteps(Engine::Scene& scene, const PlayerRig& rig) {
  Node& feet = scene.CreateNode("Feet", rig.node);
  auto& source = feet.AddComponent<Engine::AudioSource>([](Engine::AudioSource& a) {
    a.spatial = true;
    a.volume = 0.7f;
  });
  rig.node->AddComponent<FootstepSounds>([&](FootstepSounds& f) {
    f.audioSource = &source;
    f.footsetpData = Scenes::FootstepSurfaces();
  });
}

}  // namespace

PlayerRig BuildPlayerRig(Engine::Scene& scene, const PlayerRigOptions& options) {
  PlayerRig rig;
  Node& node = scene.CreateNode("Player");
  rig.node = &node;
  // The layer is looked up by name here, while the bullet's mask uses the engine's constant. Both
  // have to mean the same layer for the player's own bullets to pass the player.
  node.layer = Engine::Layers::NameToLayer(Layers::Player);
  node.tag = "Player";
  node.SetPosition(options.position);
  node.SetEulerAngles({0, options.yaw, 0});

  rig.controller = &node.AddComponent<Engine::CharacterController>([](Engine::CharacterController& c) {
    // A height of 2 centred at y = 1 spans 0 to 2, so the node's origin is at the soles and
    // options.position is the point the player stands on.
    c.height = 2;
    c.radius = 0.4f;
    c.center = {0, 1, 0};
  });
  rig.animator = &node.AddComponent<Engine::Animator>([&](Engine::Animator& a) {
    // The empty braces take the default parameter names; only the timing comes from the options.
    a.controller = BuildPlayerAnimatorController({}, options.timing);
    a.leftHandBone = "LeftHand";
    a.limbIK = true;
  });
  rig.audio = &node.AddComponent<Engine::AudioSource>();

  HumanoidOptions body;
  body.arms = HumanoidArms::HoldingGun;
  body.look = PlayerLook();
  // This comes before the weapons, the grenade position and the player's IK settings because each
  // of them needs a bone of the figure.
  const Humanoid figure = BuildHumanoid(node, body);
  rig.spine = figure.Bone(HumanoidBone::Spine);
  rig.rightHand = figure.Bone(HumanoidBone::RightHand);
  rig.leftHand = figure.Bone(HumanoidBone::LeftHand);
  rig.figure = figure.figure;

  rig.bulletTemplate = &BulletTemplate(scene);
  // Built in the order of options.weapons, so an index into rig.weapons is also the slot number
  // used further down.
  for (const PlayerRigWeapon& w : options.weapons)
    rig.weapons.push_back(&BuildWeapon(scene, rig.rightHand, *rig.rightHand, *rig.bulletTemplate, w, true));

  // Under the camera, LookAt follows the view, 20 m ahead of it. Without a camera it hangs on the
  // body at 1.5 m, so the player aims wherever the body faces.
  if (options.withCamera) {
    rig.camera = &BuildTPSCameraRig(scene, node, options.cameraLayout);
    rig.lookAt = &scene.CreateNode("LookAt", rig.camera->cameraTransform.Get());
    rig.lookAt->SetLocalPosition({0, 0, 20});
  } else {
    rig.lookAt = &scene.CreateNode("LookAt", &node);
    rig.lookAt->SetLocalPosition({0, 1.5f, 20});
  }

  rig.grenade = &GrenadeTemplate(scene);
  rig.grenadeTemplate = &rig.grenade->GetNode();
  rig.grenadePosition = &scene.CreateNode("GrenadePosition", rig.rightHand);
  rig.grenadePosition->SetLocalPosition({0, 0.05f, 0.1f});

  // Added once the figure, weapons, look-at point and grenade exist, because the lambda copies
  // their pointers out of `rig`.
  rig.player = &node.AddComponent<PlayerBehaviour>([&](PlayerBehaviour& p) {
    p.grenadeSettings.GrenadePrefab = rig.grenadeTemplate;
    p.grenadeSettings.GrenadePosition = rig.grenadePosition;
    p.grenadeSettings.GrenadeArmParent = rig.rightHand;
    p.IkSettings.LookAt = rig.lookAt;
    p.IkSettings.Spine = rig.spine;
    p.sounds.AudioSource = rig.audio;
    const Sounds::Library& sounds = Sounds::Shared();
    p.sounds.JumpSound = sounds.footstep;
    p.sounds.LandSound = sounds.footstep;
    p.sounds.ZoomInSound = sounds.click;
    p.sounds.ZoomOutSound = sounds.click;
    p.sounds.ChangeWeaponSound = sounds.click;
    p.sounds.HitSound = sounds.hit;
    // Stops at the shorter of the two lists; weapons beyond MaxWeaponCount stay in rig.weapons but
    // get no slot.
    for (size_t i = 0; i < rig.weapons.size() && i < PlayerBehaviour::MaxWeaponCount; ++i)
      p.weaponSettings.AllWeapons[i] = rig.weapons[i];
    // With the two default weapons, 0 and 1 pick one; -1 or 2 leaves CurrentWeapon as the player
    // has it by default.
    if (options.startWeapon >= 0 && options.startWeapon < static_cast<int>(rig.weapons.size()))
      p.weaponSettings.CurrentWeapon = rig.weapons[static_cast<size_t>(options.startWeapon)];
    // Runs last so that a caller can override the settings above. rig.player is still null at this
    // moment, so the caller must work on the reference it is given. The test is needed because
    // calling an empty std::function throws.
    if (options.configure) options.configure(p);
  });
  rig.vehicleAbility = &node.AddComponent<PlayerVehicleAbility>();
  // A root node of its own and not a child of the player, so the line is not carried along when
  // the body moves or turns.
  Node& arc = scene.CreateNode("GrenadeArc");
  rig.grenadeLine = &arc.AddComponent<Engine::LineRenderer>([](Engine::LineRenderer& l) {
    l.width = 0.05f;
    l.color = {1, 1, 1, 0.8f};
  });
  rig.grenadeArc = &node.AddComponent<PlayerGrenadeProjectile>(
      [&](PlayerGrenadeProjectile& g) { g.lineRenderer = rig.grenadeLine; });
  AddFootsteps(scene, rig);
  return rig;
}

// The weapon joins neither rig.weapons nor the player's slots; `rig` only lends the hand for the
// pick-up and the bullet template.
PlayerWeapon& BuildGroundWeapon(Engine::Scene& scene, const PlayerRig& rig, const PlayerRigWeapon& weapon,
                                Vector3 position) {
  PlayerWeapon& w = BuildWeapon(scene, nullptr, *rig.rightHand, *rig.bulletTemplate, weapon, false);
  Node& gun = w.GetNode();
  gun.SetPosition(position);
  // The scale is on the gun's root, so its markers move out with it: at double size the muzzle
  // lies 1.2 m ahead of the origin and not 0.6 m.
  gun.SetLocalScale({WeaponPickUpAdditional::GroundScale, WeaponPickUpAdditional::GroundScale,
                     WeaponPickUpAdditional::GroundScale});
  gun.AddComponent<WeaponPickUpAdditional>();
  return w;
}

PlayerWeapon* AddCarriedWeapon(Engine::Scene& scene, PlayerRig& rig, const PlayerRigWeapon& weapon, int slot) {
  // The range is tested before the array is indexed, and the whole check comes before BuildWeapon,
  // so a refused call leaves no stray gun under the hand.
  if (!rig.player || slot < 0 || slot >= PlayerBehaviour::MaxWeaponCount ||
      rig.player->weaponSettings.AllWeapons[static_cast<size_t>(slot)]) {
    Engine::Log::Error("PlayerRig: cannot add '" + weapon.tag + "' in slot " + std::to_string(slot) +
                       ": the slot is taken or outside 0.." +
                       std::to_string(PlayerBehaviour::MaxWeaponCount - 1) + ".");
    return nullptr;
  }
  PlayerWeapon& w = BuildWeapon(scene, rig.rightHand, *rig.rightHand, *rig.bulletTemplate, weapon, true);
  // The player hid its weapons when it was made; this one is hidden the same way.
  w.GetNode().SetActive(false);
  rig.player->weaponSettings.AllWeapons[static_cast<size_t>(slot)] = &w;
  return &w;
}

Node& BuildTestFloor(Engine::Scene& scene, float size, float height) {
  Node& floor = scene.CreateNode("Floor");
  // The box is 1 m thick and its centre lies half a metre below the top: for height 0 it fills y =
  // -1 to 0.
  floor.SetPosition({0, height - 0.5f, 0});
  floor.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& c) { c.size = {size, 1, size}; });
  return floor;
}

}  // namespace Brakka
