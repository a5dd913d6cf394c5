/*
 * Assembles a match's loot from the weapon list in the options. That list drives several passes:
 * it fills empty player slots, names the manager's entries, then makes the hidden models on the
 * back and the inactive ground templates. Placed items are copies of those templates made through
 * PlaceLoot, while spawn points are handed the templates themselves, so both come last. Per-weapon
 * vectors are indexed by weapon id, and entries whose id fails LootIds::IsWeapon are skipped
 * throughout.
 */
#include "game/scenes/LootRig.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/AmmoPickup.h"
#include "game/match/Demo.h"
#include "game/match/GullyKit.h"
#include "game/match/GunManager.h"
#include "game/match/LootBox.h"
#include "game/match/LootIds.h"
#include "game/match/SpawnPoint.h"
#include "game/match/WeaponManager.h"
#include "game/match/item_PickBag.h"
#include "game/match/item_PickWeapon.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/Props.h"

namespace Brakka {

using Engine::Color;
using Engine::Node;
using Engine::Vector3;
using Scenes::Draw;
using Scenes::GunLookFor;
using Scenes::GunMesh;

namespace {

// How close the player's capsule must come to an item to touch it (metres).
constexpr float kTouchRadius = 0.9f;

// A drawn piece without a collider; on an item the touch is left to the template's trigger sphere.
Node& Mesh(Engine::Scene& scene, const char* name, Node& parent, Vector3 at, Vector3 size, Color color,
           Engine::PrimitiveMesh shape = Engine::PrimitiveMesh::Box) {
  Node& n = scene.CreateNode(name, &parent);
  n.SetLocalPosition(at);
  n.SetLocalScale(size);
  n.AddComponent<Engine::MeshRenderer>([&](Engine::MeshRenderer& m) {
    m.primitive = shape;
    m.color = color;
  });
  return n;
}

// An inactive item template: a trigger the player walks into, on the layer casts skip.
Node& ItemTemplate(Engine::Scene& scene, const std::string& name) {
  Node& n = scene.CreateNode(name);
  // Switched off before any component is added, so the template itself never lies in the world as
  // an item.
  n.SetActive(false);
  n.layer = Engine::Layers::IgnoreQueries;
  n.AddComponent<Engine::SphereCollider>([](Engine::SphereCollider& c) {
    c.radius = kTouchRadius;
    // With the 0.9 m radius the sphere reaches from 0.4 m below the item's origin to 1.4 m above
    // it.
    c.center = {0, 0.5f, 0};
    c.isTrigger = true;
  });
  return n;
}

// Fills what weapons, the grenade and the medical kit share. The backpack uses another component
// type, so its fields are set where it is built.
void Describe(item_PickWeapon& item, int id, const std::string& name, const std::string& description,
              Engine::Sprite icon) {
  item.WeaponID = id;
  item.Name = name;
  item.Description = description;
  item.Icon = std::move(icon);
}

}  // namespace

// An entry holds the id, the loadout, the description, the tint and the icon's corner radius. The
// Rifle gives only its tag, so the rest of its loadout takes the defaults of PlayerRigWeapon. The
// tag does more than name the weapon: BuildLoot also passes it to GunLookFor to choose the mesh,
// so renaming a weapon can change its look.
std::vector<LootWeapon> DefaultLootWeapons() {
  const Color dark{0.16f, 0.16f, 0.17f}, olive{0.3f, 0.33f, 0.22f}, sand{0.55f, 0.47f, 0.32f},
      wood{0.42f, 0.27f, 0.14f};
  return {
      {0, {"Rifle"}, "Automatic, 30 rounds", dark, 4},
      {1, {"Pistol", 12, 12, 36, 0.3f}, "Sidearm, 12 rounds", dark, 10},
      {2, {"Carbine", 30, 30, 60, 0.12f}, "Light and quick, 30 rounds", olive, 4},
      {3, {"Compact SMG", 35, 35, 70, 0.07f}, "Fast fire at short range", dark, 8},
      {4, {"Assault Rifle", 30, 30, 60, 0.11f}, "Automatic, 30 rounds", sand, 4},
      {5, {"Machine Gun", 100, 100, 100, 0.09f}, "A belt of 100 rounds", olive, 2},
      {6, {"Bullpup", 30, 30, 60, 0.1f}, "Short and automatic", dark, 6},
      {7, {"Scout Rifle", 25, 25, 50, 0.16f}, "Steady at range", sand, 4},
      {8, {"Marksman Rifle", 10, 10, 20, 0.35f}, "Semi-automatic, 10 rounds", olive, 3},
      {9, {"Sniper Rifle", 5, 5, 10, 1.2f}, "Bolt action, 5 rounds", dark, 2},
      {10, {"Pump Shotgun", 6, 6, 12, 0.9f, false}, "Close range, 6 shells", wood, 5},
      {11, {"Double Barrel", 2, 2, 10, 0.5f, false}, "Two shells, hard hitting", wood, 7},
      {12, {"Revolver", 6, 6, 18, 0.45f}, "Six heavy rounds", dark, 10},
      {13, {"Burst Rifle", 24, 24, 48, 0.13f}, "Controlled bursts", sand, 4},
  };
}

Node& PlaceLoot(Engine::Scene& scene, const Node& item, Vector3 position, const Node* ammo) {
  Node& copy = scene.Spawn(item, position, Engine::Quaternion::Identity());
  // The pack becomes a child of the copy, so it goes wherever the item goes.
  if (ammo) scene.Spawn(*ammo, &copy);
  return copy;
}

LootRig BuildLoot(Engine::Scene& scene, PlayerRig& player, const LootRigOptions& o) {
  LootRig rig;
  // Sized in full before the loops, which write by id instead of appending.
  rig.weaponTemplates.assign(LootIds::WeaponCount, nullptr);
  rig.carriedModels.assign(LootIds::WeaponCount, nullptr);

  // The weapons themselves, in the player's slots at their ids.
  for (const LootWeapon& w : o.weapons) {
    if (!LootIds::IsWeapon(w.id) || !player.player) continue;
    // A slot the rig has already filled keeps its weapon and gets no mesh from here. Ids in the
    // options should be unique: the first entry of an id fills the slot, while names, icons and
    // templates take the last.
    if (player.player->weaponSettings.AllWeapons[static_cast<size_t>(w.id)]) continue;
    // The mesh is tinted a quarter of the way from white to the weapon's colour, so a channel of
    // 0.16 becomes 0.79 and the mesh's own shading still shows.
    if (PlayerWeapon* added = AddCarriedWeapon(scene, player, w.loadout, w.id))
      Draw(scene.CreateNode("GunMesh", &added->GetNode()), GunMesh(GunLookFor(w.loadout.tag)),
           Color::Lerp(Color::White(), w.color, 0.25f));
  }

  // The manager of what is carried, and the HUD that shows it.
  Node& handler = scene.CreateNode("IHandlerGame");
  rig.handler = &handler;
  rig.manager = &handler.AddComponent<WeaponManager>([&](WeaponManager& m) {
    m.playerBehaviour = player.node;
    // Ids the loot does not deal in keep this plain icon and an empty name, so looking up any
    // weapon id stays in range.
    m.WeaponIcons.assign(LootIds::WeaponCount, Engine::Sprite::RoundedBox(4));
    m.WeaponNames.assign(LootIds::WeaponCount, std::string());
    for (const LootWeapon& w : o.weapons)
      if (LootIds::IsWeapon(w.id)) {
        m.WeaponIcons[static_cast<size_t>(w.id)] = Engine::Sprite::RoundedBox(w.iconRound);
        m.WeaponNames[static_cast<size_t>(w.id)] = w.loadout.tag;
      }
  });
  // Needs the manager, so it must follow the handler; the demo and gun1 parts used further down
  // come from here.
  rig.hud = UI::BuildLootHud(scene, *rig.manager, player.player, o.screenSize);

  // On the player: the carried models on the back and the backpack.
  Node* back = player.spine ? player.spine : player.node;
  for (const LootWeapon& w : o.weapons) {
    if (!LootIds::IsWeapon(w.id)) continue;
    // Slung across the back, the muzzle up over the shoulder.
    Node& model = scene.CreateNode("Carried " + w.loadout.tag, back);
    model.SetLocalPosition({0.05f, 0.05f, -0.3f});
    Draw(model, GunMesh(GunLookFor(w.loadout.tag)), Color::Lerp(Color::White(), w.color, 0.25f));
    model.SetLocalEulerAngles({0, 0, 40});
    model.SetActive(false);
    rig.carriedModels[static_cast<size_t>(w.id)] = &model;
  }
  // Handed over once the loop has filled the list. The null entries go along too, since dropping
  // them would shift the ids.
  rig.manager->WeaponPKs.assign(rig.carriedModels.begin(), rig.carriedModels.end());
  Node& bag = scene.CreateNode("lvthreebagobj", back);
  Node& bagMesh = Mesh(scene, "Bag", bag, {0, -0.05f, -0.28f}, {0.42f, 0.5f, 0.22f}, {0.36f, 0.28f, 0.16f});
  // Only the mesh below the bag node is hidden; the node itself stays active. Showing the backpack
  // therefore means activating this child, not bagModel.
  bagMesh.SetActive(false);
  rig.bagModel = &bag;

  // Templates: the ammunition pack, a ground item per weapon, and the other items.
  Node& ammo = scene.CreateNode("Ammo");
  ammo.SetActive(false);
  // The offset sets the pack beside the weapon it is attached to, not inside it. Unlike the other
  // templates it gets no trigger sphere.
  ammo.SetLocalPosition({0.3f, 0.1f, 0.15f});
  Mesh(scene, "Box", ammo, {0, 0, 0}, {0.3f, 0.18f, 0.2f}, {0.55f, 0.5f, 0.18f});
  ammo.AddComponent<AmmoPickup>();
  rig.ammoTemplate = &ammo;

  std::vector<Engine::Ref<Node>> spawnTemplates;
  for (const LootWeapon& w : o.weapons) {
    if (!LootIds::IsWeapon(w.id)) continue;
    Node& item = ItemTemplate(scene, "Loot " + w.loadout.tag);
    // Lying on its side, a little larger than in the hand so it reads from afar.
    Node& model = scene.CreateNode("Model", &item);
    model.SetLocalPosition({0, 0.12f, 0});
    // Scale and tilt sit on the child so that the item's own trigger keeps its radius in metres.
    model.SetLocalScale({1.3f, 1.3f, 1.3f});
    Draw(model, GunMesh(GunLookFor(w.loadout.tag)), Color::Lerp(Color::White(), w.color, 0.25f));
    model.SetLocalEulerAngles({0, 30, 90});
    item.AddComponent<item_PickWeapon>([&](item_PickWeapon& p) {
      Describe(p, w.id, w.loadout.tag, w.description, Engine::Sprite::RoundedBox(w.iconRound));
    });
    rig.weaponTemplates[static_cast<size_t>(w.id)] = &item;
    // Only weapons built here can be drawn: an id in spawnIds that the weapon list lacks has no
    // effect. With {1, 12} and the default weapons, the points draw from the Pistol and the
    // Revolver.
    if (o.spawnIds.empty() || std::find(o.spawnIds.begin(), o.spawnIds.end(), w.id) != o.spawnIds.end())
      spawnTemplates.emplace_back(item);
  }
  // Copied by id as well, so it has to wait until the loop above has made the templates.
  rig.hud.demo->Weapon.assign(rig.weaponTemplates.begin(), rig.weaponTemplates.end());

  Node& grenade = ItemTemplate(scene, "Grenade(PickUp)");
  Mesh(scene, "Model", grenade, {0, 0.15f, 0}, {0.28f, 0.32f, 0.28f}, {0.3f, 0.4f, 0.2f},
       Engine::PrimitiveMesh::Sphere);
  grenade.AddComponent<item_PickWeapon>([](item_PickWeapon& p) {
    Describe(p, LootIds::GrenadeID, "Grenade", "Thrown, explodes", Engine::Sprite::Circle());
  });
  rig.grenadeTemplate = &grenade;

  const Color red{0.8f, 0.12f, 0.12f};
  Node& kit = ItemTemplate(scene, "HK");
  Node& kitBox = Mesh(scene, "Model", kit, {0, 0.15f, 0}, {0.45f, 0.3f, 0.3f}, {0.92f, 0.92f, 0.9f});
  // The cross is a child of the scaled box, so these numbers are fractions of it. A depth of -0.52
  // is 0.156 m, just outside the face at 0.15 m, and the upright bar comes out 0.09 m wide and
  // 0.21 m tall.
  Mesh(scene, "CrossV", kitBox, {0, 0, -0.52f}, {0.2f, 0.7f, 0.05f}, red);
  Mesh(scene, "CrossH", kitBox, {0, 0, -0.52f}, {0.6f, 0.22f, 0.05f}, red);
  kit.AddComponent<item_PickWeapon>([](item_PickWeapon& p) {
    Describe(p, LootIds::MedicalKitID, "Medical kit", "Restores health over 5 s", Engine::Sprite::RoundedBox(3));
  });
  rig.kitTemplate = &kit;

  Node& backpack = ItemTemplate(scene, "BackPack_0");
  Mesh(scene, "Model", backpack, {0, 0.3f, 0}, {0.45f, 0.6f, 0.28f}, {0.36f, 0.28f, 0.16f});
  backpack.AddComponent<item_PickBag>([](item_PickBag& b) {
    b.WeaponID = LootIds::BackpackID;
    b.Name = "Backpack";
    b.Description = "Carried on the back";
    b.Icon = Engine::Sprite::RoundedBox(8);
  });
  rig.bagTemplate = &backpack;

  Node& pack = ItemTemplate(scene, "HealthPack");
  Mesh(scene, "Model", pack, {0, 0.1f, 0}, {0.3f, 0.2f, 0.3f}, red);
  pack.AddComponent<GullyKit>();
  rig.healthPackTemplate = &pack;

  Node& crate = ItemTemplate(scene, "LootBox");
  Mesh(scene, "Model", crate, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.36f, 0.2f});
  crate.AddComponent<LootBox>();
  rig.lootBoxTemplate = &crate;

  // The loot lying in the world.
  for (size_t i = 0; i < o.spawnPoints.size(); ++i) {
    Node& point = scene.CreateNode("SpawnPoint " + std::to_string(i));
    point.SetPosition(o.spawnPoints[i]);
    rig.spawnPoints.push_back(&point.AddComponent<SpawnPoint>([&](SpawnPoint& s) {
      // The points receive the templates, not copies, so the ammunition and weapon templates must
      // be complete by now.
      s.Ammo = ammo;
      s.Weapon = spawnTemplates;
    }));
  }
  // An id can be a valid weapon and still have no template when the list leaves it out, hence both
  // checks. Skipped entries leave no gap in rig.items, so its indices need not match the options.
  // Only weapons are given an ammunition pack.
  for (const auto& [id, at] : o.weaponItems)
    if (LootIds::IsWeapon(id) && rig.weaponTemplates[static_cast<size_t>(id)])
      rig.items.push_back(&PlaceLoot(scene, *rig.weaponTemplates[static_cast<size_t>(id)], at, &ammo));
  for (Vector3 at : o.grenades) rig.items.push_back(&PlaceLoot(scene, grenade, at));
  for (Vector3 at : o.medicalKits) rig.items.push_back(&PlaceLoot(scene, kit, at));
  for (Vector3 at : o.healthPacks) rig.items.push_back(&PlaceLoot(scene, pack, at));
  for (Vector3 at : o.backpacks) rig.items.push_back(&PlaceLoot(scene, backpack, at));
  for (Vector3 at : o.lootBoxes) rig.items.push_back(&PlaceLoot(scene, crate, at));

  // What the slots hold at the start.
  if (LootIds::IsWeapon(o.slot1)) rig.hud.gun1->Show(o.slot1);
  return rig;
}

}  // namespace Brakka
