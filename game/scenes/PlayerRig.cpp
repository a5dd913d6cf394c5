#include "game/scenes/PlayerRig.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/camera/TPSCamera.h"
#include "game/camera/TPSCameraRig.h"
#include "game/gamestate/Layers.h"
#include "game/player/FootstepSounds.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/WeaponPickUp.h"
#include "game/player/WeaponPickUpAdditional.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/FootstepSurfaces.h"
#include "game/scenes/Sounds.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;

namespace {

// Where a carried weapon sits under the right hand.
constexpr Vector3 kWeaponInHand{0, 0, 0.1f};

Node& BulletTemplate(Engine::Scene& scene) {
  Node& bullet = scene.CreateNode("PlayerBullet");
  bullet.SetActive(false);
  bullet.AddComponent<PlayerBullet>([](PlayerBullet& b) {
    b.hitLayers = Engine::Layers::DefaultQueryMask() & ~Engine::LayerMask::Of(Engine::Layers::Player);
  });
  return bullet;
}

// A weapon node with its markers; `carried` decides whether its pick-up trigger starts on.
PlayerWeapon& BuildWeapon(Engine::Scene& scene, Node* parent, Node& hand, Node& bulletTemplate,
                          const PlayerRigWeapon& loadout, bool carried) {
  Node& gun = scene.CreateNode(loadout.tag, parent);
  gun.tag = loadout.tag;
  if (carried) gun.SetLocalPosition(kWeaponInHand);
  Node& muzzle = scene.CreateNode("Muzzle", &gun);
  muzzle.SetLocalPosition({0, 0.05f, 0.6f});
  Node& grip = scene.CreateNode("LeftHandGrip", &gun);
  grip.SetLocalPosition({0, -0.05f, 0.35f});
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
  PlayerWeapon& weapon = gun.AddComponent<PlayerWeapon>([&](PlayerWeapon& w) {
    w.FireSound = &fireSound;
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
  gun.AddComponent<WeaponPickUp>([&](WeaponPickUp& p) {
    p.parentBone = &hand;
    p.localPosition = kWeaponInHand;
  });
  return weapon;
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
  node.layer = Engine::Layers::NameToLayer(Layers::Player);
  node.tag = "Player";
  node.SetPosition(options.position);
  node.SetEulerAngles({0, options.yaw, 0});

  rig.controller = &node.AddComponent<Engine::CharacterController>([](Engine::CharacterController& c) {
    c.height = 2;
    c.radius = 0.4f;
    c.center = {0, 1, 0};
  });
  rig.animator = &node.AddComponent<Engine::Animator>([&](Engine::Animator& a) {
    a.controller = BuildPlayerAnimatorController({}, options.timing);
    a.leftHandBone = "LeftHand";
  });
  rig.audio = &node.AddComponent<Engine::AudioSource>();

  Node& hips = scene.CreateNode("Hips", &node);
  hips.SetLocalPosition({0, 1, 0});
  rig.spine = &scene.CreateNode("Spine", &hips);
  rig.spine->SetLocalPosition({0, 0.3f, 0});
  rig.rightHand = &scene.CreateNode("RightHand", rig.spine);
  rig.rightHand->SetLocalPosition({0.25f, 0.1f, 0.35f});
  rig.leftHand = &scene.CreateNode("LeftHand", rig.spine);
  rig.leftHand->SetLocalPosition({-0.25f, 0.1f, 0.35f});

  rig.bulletTemplate = &BulletTemplate(scene);
  for (const PlayerRigWeapon& w : options.weapons)
    rig.weapons.push_back(&BuildWeapon(scene, rig.rightHand, *rig.rightHand, *rig.bulletTemplate, w, true));

  if (options.withCamera) {
    rig.camera = &BuildTPSCameraRig(scene, node, options.cameraLayout);
    rig.lookAt = &scene.CreateNode("LookAt", rig.camera->cameraTransform.Get());
    rig.lookAt->SetLocalPosition({0, 0, 20});
  } else {
    rig.lookAt = &scene.CreateNode("LookAt", &node);
    rig.lookAt->SetLocalPosition({0, 1.5f, 20});
  }

  rig.player = &node.AddComponent<PlayerBehaviour>([&](PlayerBehaviour& p) {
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
    for (size_t i = 0; i < rig.weapons.size() && i < PlayerBehaviour::MaxWeaponCount; ++i)
      p.weaponSettings.AllWeapons[i] = rig.weapons[i];
    if (options.startWeapon >= 0 && options.startWeapon < static_cast<int>(rig.weapons.size()))
      p.weaponSettings.CurrentWeapon = rig.weapons[static_cast<size_t>(options.startWeapon)];
    if (options.configure) options.configure(p);
  });
  AddFootsteps(scene, rig);
  return rig;
}

PlayerWeapon& BuildGroundWeapon(Engine::Scene& scene, const PlayerRig& rig, const PlayerRigWeapon& weapon,
                                Vector3 position) {
  PlayerWeapon& w = BuildWeapon(scene, nullptr, *rig.rightHand, *rig.bulletTemplate, weapon, false);
  Node& gun = w.GetNode();
  gun.SetPosition(position);
  gun.SetLocalScale({WeaponPickUpAdditional::GroundScale, WeaponPickUpAdditional::GroundScale,
                     WeaponPickUpAdditional::GroundScale});
  gun.AddComponent<WeaponPickUpAdditional>();
  return w;
}

Node& BuildTestFloor(Engine::Scene& scene, float size, float height) {
  Node& floor = scene.CreateNode("Floor");
  floor.SetPosition({0, height - 0.5f, 0});
  floor.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& c) { c.size = {size, 1, size}; });
  return floor;
}

}  // namespace Brakka
