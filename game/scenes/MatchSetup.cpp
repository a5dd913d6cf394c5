#include "game/scenes/MatchSetup.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/DisView.h"
#include "game/ads/intView.h"
#include "game/camera/TPSCamera.h"
#include "game/enemies/EnemyGenerator.h"
#include "game/enemies/Helicopter.h"
#include "game/gamestate/DesiredFrameRate.h"
#include "game/gamestate/GameManager.h"
#include "game/gamestate/SaveLoad.h"
#include "game/input/TouchMode.h"
#include "game/match/DayNight.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/EnemyCountTag.h"
#include "game/match/HouseDoor.h"
#include "game/match/LootKeys.h"
#include "game/match/MatchEnd.h"
#include "game/match/PlayerHPMax.h"
#include "game/match/WeaponManager.h"
#include "game/match/WhichAllStays.h"
#include "game/match/enemySpawner.h"
#include "game/match/otherManager.h"
#include "game/player/PlayerAutoshoot.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/grenades/GrenadePouch.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/InputRig.h"
#include "game/scenes/MatchReport.h"
#include "game/vehicles/PlayerVehicleAbility.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {


void Gun(Scene& scene, Node& weapon, Color color) {
  Node& mesh = scene.CreateNode("GunMesh", &weapon);
  mesh.SetLocalPosition({0, 0, 0.3f});
  mesh.SetLocalScale({0.08f, 0.12f, 0.7f});
  mesh.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.color = color; });
}

Node& UiNode(Scene& scene, const char* name, Node& parent) {
  Node& n = scene.CreateNode(name, &parent);
  n.layer = Layers::UI;
  return n;
}

// The match's corner of the screen: the enemies-left counter (top right, under
// the HUD's own widgets) and the door button, shown by whichever door the player
// stands at.
void MatchCorner(Scene& scene, Match& m) {
  Node& canvas = scene.CreateNode("MatchHUD");
  canvas.layer = Layers::UI;
  // Under the HUD's canvas, so the pause and finish screens cover it.
  canvas.AddComponent<Canvas>([](Canvas& c) {
    c.sortOrder = -1;
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 1;
  });
  Node& counter = UiNode(scene, "EnemyCount", canvas);
  counter.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {1, 1};
    t.anchoredPosition = {-24, -20};
    t.sizeDelta = {220, 40};
  });
  m.enemyCountText = &counter.AddComponent<Text>([](Text& t) {
    t.text = "";
    t.fontSize = 30;
    t.font = "DejaVuSans-Bold";
    t.alignment = Text::Align::TopRight;
  });

  Node& button = UiNode(scene, "DoorUI", canvas);
  button.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0};
    t.anchoredPosition = {0, 150};
    t.sizeDelta = {220, 56};
  });
  button.AddComponent<Image>([](Image& i) { i.color = {0.1f, 0.1f, 0.12f, 0.8f}; });
  button.AddComponent<Button>();
  Node& label = UiNode(scene, "Label", button);
  label.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {0, 0};
  });
  label.AddComponent<Text>([](Text& t) {
    t.text = HouseDoor::CloseLabel;
    t.fontSize = 26;
    t.font = "DejaVuSans-Bold";
    t.alignment = Text::Align::Center;
  });
  m.doorButton = &button;
}

// A door on its hinge: the trigger the player walks into and the leaf that turns.
Node& Door(Scene& scene, const DoorSpot& spot, Vector3 hinge, Node& button, int index) {
  Node& door = scene.CreateNode("House Door " + std::to_string(index + 1));
  door.SetPosition(hinge);
  door.SetEulerAngles({0, spot.yaw, 0});
  door.AddComponent<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.center = {0.6f, 1.5f, 0};
    b.size = {3.5f, 3, 4};
  });
  // Open at first, swung into the house (the button offers "Close Door"); the
  // first toggle turns it a quarter to the right, across the doorway.
  Node& leaf = scene.CreateNode("Leaf", &door);
  leaf.SetLocalPosition({0.05f, 1.2f, 0.6f});
  leaf.SetLocalScale({0.08f, 2.4f, 1.2f});
  leaf.AddComponent<MeshRenderer>([](MeshRenderer& r) { r.color = {0.45f, 0.3f, 0.18f}; });
  door.AddComponent<HouseDoor>([&](HouseDoor& d) { d.DoorUI = button; });
  return door;
}

void Loot(Scene& scene, Match& m, const MatchPlaces& p, int startWeapon) {
  auto g = [&](Vector3 v) { return OnGround(p, v); };
  LootRigOptions loot;
  // Slots 2 and 3 hold the shotgun and the SMG the player carries from the menu's
  // choice; the loot deals in the rest.
  for (LootWeapon& w : DefaultLootWeapons())
    if (w.id != 2 && w.id != 3) loot.weapons.push_back(std::move(w));
  for (int id = 4; id <= 13; ++id) loot.spawnIds.push_back(id);
  for (const Vector3& v : p.weaponSpawns) loot.spawnPoints.push_back(g(v));
  for (const auto& [id, at] : p.weaponItems) loot.weaponItems.emplace_back(id, g(at));
  for (const Vector3& v : p.grenades) loot.grenades.push_back(g(v));
  for (const Vector3& v : p.medicalKits) loot.medicalKits.push_back(g(v));
  for (const Vector3& v : p.healthPacks) loot.healthPacks.push_back(g(v));
  for (const Vector3& v : p.backpacks) loot.backpacks.push_back(g(v));
  for (const Vector3& v : p.lootBoxes) loot.lootBoxes.push_back(g(v));
  // The weapon in hand when the match starts (drawn at the player's first frame).
  loot.slot1 = startWeapon;
  m.loot = BuildLoot(scene, m.player, loot);
  // The loot's grenades go into the pouch the player throws from.
  m.loot.manager->pouch = m.player.node->GetComponent<GrenadePouch>();
  scene.CreateNode("LootKeys").AddComponent<LootKeys>([&](LootKeys& k) {
    k.demo = m.loot.hud.demo;
    k.manager = m.loot.manager;
    k.slot2 = m.loot.hud.gun2;
  });
}

void Enemies(Scene& scene, Match& m, const MatchPlaces& p) {
  auto g = [&](Vector3 v) { return OnGround(p, v); };
  Node& bullet = BuildEnemyBulletTemplate(scene);
  for (const EnemyPost& post : p.soldiers) {
    SoldierRigOptions o;
    o.position = g(post.at);
    for (const Vector3& w : post.route) o.waypoints.push_back(g(w));
    o.waitTime = 2;
    o.bulletTemplate = &bullet;
    o.radarIcon = m.hud.soldierRadarIcon;
    o.look = static_cast<int>(m.soldiers.size()) % 5;  // the five kits in turn
    SoldierRig s = BuildSoldierRig(scene, o);
    m.soldiers.push_back(s);
  }
  for (const EnemyPost& post : p.zombies) {
    ZombieRigOptions o;
    o.position = g(post.at);
    for (const Vector3& w : post.route) o.waypoints.push_back(g(w));
    o.waitTime = 1;
    o.radarIcon = m.hud.zombieRadarIcon;
    o.look = static_cast<int>(m.zombies.size()) % 2;
    ZombieRig z = BuildZombieRig(scene, o);
    m.zombies.push_back(z);
  }

  // The templates the waves and the parachutists copy: their routes lie on the ground.
  m.soldierTemplates =
      BuildSoldierTemplates(scene, bullet, g(p.templateRouteCentre), p.templateRouteRadius, 5, m.hud.soldierRadarIcon);
  std::vector<std::string> names;
  for (SoldierRig& t : m.soldierTemplates) {
    names.push_back(t.node->name);
    for (Node* w : t.waypoints) {
      const Vector3 at = w->Position();
      w->SetPosition(g({at.x, 0, at.z}));
    }
  }

  EnemyGenerator& waves = scene.CreateNode("EnemyGenerator").AddComponent<EnemyGenerator>();
  for (size_t w = 0; w < p.waves.size(); ++w) {
    GenerationWave wave;
    wave.enemyPrefab = *m.soldierTemplates[w % m.soldierTemplates.size()].node;
    for (const Vector3& at : p.waves[w]) {
      Node& point = scene.CreateNode("Wave " + std::to_string(w + 1) + " Point");
      point.SetPosition(g(at));
      point.SetEulerAngles({0, p.waveYaw, 0});
      wave.spawnPoints.push_back(point);
    }
    waves.generationWaves.push_back(wave);
  }
  m.waves = &waves;

  BuildParachuteHeading(scene);
  Node& parachutist = BuildEnemyParachuteTemplate(scene, names);
  Node& spawner = scene.CreateNode("EnemySpawner");
  spawner.SetPosition(p.spawner);
  spawner.AddComponent<enemySpawner>([&](enemySpawner& s) {
    s.Enemys = parachutist;
    s.totalEmeny = p.parachutists;
    s.maxReleases = p.parachutists;  // an endless stream could never be beaten
  });
  m.spawner = &spawner;
  if (p.helicopterLoop.size() >= 2) m.helicopter = &BuildHelicopter(scene, p.helicopterLoop);
}

}  // namespace

Vector3 OnGround(const MatchPlaces& places, Vector3 place) {
  if (!places.groundHeight) return place;
  return {place.x, places.groundHeight(place.x, place.z) + place.y, place.z};
}

Match BuildMatch(Scene& scene, const MatchPlaces& p) {
  Match m;
  // Before the builder returns: the mesh is built right after it.
  scene.GetWorld().GetModule<NavMesh>().SetSettings(p.navMesh);
  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles(p.sunEuler);
  sun.AddComponent<DirectionalLight>();
  sun.AddComponent<DayNight>([&](DayNight& d) { d.Speed = p.sunSpeed; });
  m.sun = &sun;

  scene.CreateNode("GameManager").AddComponent<GameManager>();
  scene.CreateNode("FrameRate").AddComponent<DesiredFrameRate>();
  const InputRig input = BuildInputRig(scene);
  m.report = &scene.CreateNode("MatchReport").AddComponent<MatchReport>();
  // Ahead of the enemies: their radar marks take their icons from it.
  HudRigOptions hudOptions;
  hudOptions.touch = TouchMode::IsActive();  // the slot row instead of the wheel, counts clear of the thumbs
  m.hud = BuildHud(scene, hudOptions);

  PlayerRigOptions po;
  po.position = p.planeStart;
  po.weapons = {{"Rifle"}, {"Pistol", 12, 12, 36, 0.3f}, {"Shotgun", 8, 8, 24, 0.6f}, {"SMG", 40, 40, 120, 0.08f}};
  // The weapon on show in the menu is the one the match starts with.
  const std::string chosen = SaveLoad::WeaponTag();
  for (size_t i = 0; i < po.weapons.size(); ++i)
    if (po.weapons[i].tag == chosen) po.startWeapon = static_cast<int>(i);
  po.cameraLayout.containerLocalPosition = {0.75f, 0.45f, -4.5f};
  m.player = BuildPlayerRig(scene, po);
  PlayerRig& rig = m.player;
  input.Drive(rig.player);
  m.report->player = rig.player;
  if (rig.camera)
    if (auto* camera = rig.camera->GetNode().GetComponentInChildren<Camera>(true))
      camera->background = CameraBackground::SkyGradient;
  // The figure is what hides in a car.
  if (rig.vehicleAbility && rig.figure) rig.vehicleAbility->skin = *rig.figure;
  rig.node->AddComponent<GrenadePouch>([](GrenadePouch& pouch) { pouch.Count = 2; });
  rig.node->AddComponent<PlayerAutoshoot>();  // on when the player chose it in the settings
  for (PlayerWeapon* w : rig.weapons) Gun(scene, w->GetNode(), {0.15f, 0.15f, 0.16f});

  DangerZoneOptions zone;
  zone.center = OnGround(p, p.zoneCentre);
  zone.diameter = p.zoneDiameter;
  zone.shrinkPerFrame = p.zoneShrinkPerFrame;
  zone.damagePoint = p.zoneDamagePoint;
  zone.activeAtStart = false;  // the touchdown switches it on
  if (Node* bullet = rig.bulletTemplate) zone.bullet = bullet->GetComponent<PlayerBullet>();
  m.zone = BuildDangerZone(scene, zone);

  // After the player: the controller pins the player to its seat after the player's own step.
  PlaneDropOptions drop;
  drop.planeStart = p.planeStart;
  drop.planeSpeed = p.planeSpeed;
  drop.jumpZ = p.jumpZ;
  drop.zone = m.zone.node;
  m.drop = BuildPlaneDrop(scene, rig, drop);

  Loot(scene, m, p, po.startWeapon);
  for (const CarSpot& spot : p.cars) {
    VehicleRigOptions o;
    o.position = OnGround(p, spot.at) + Vector3(0, VehicleRigRideHeight, 0);
    o.yaw = spot.yaw;
    o.color = spot.color;
    m.cars.push_back(BuildVehicleRig(scene, o));
  }
  Enemies(scene, m, p);

  MatchCorner(scene, m);
  for (size_t i = 0; i < p.doors.size(); ++i)
    m.doors.push_back(&Door(scene, p.doors[i], OnGround(p, p.doors[i].hinge), *m.doorButton, static_cast<int>(i)));

  Text* counterText = m.enemyCountText;
  m.enemyCounter = &scene.CreateNode("EnemyCounter").AddComponent<otherManager>([&](otherManager& c) {
    c.EnemyCountText = counterText;
  });
  scene.CreateNode("EnemyCountTag").AddComponent<EnemyCountTag>();
  scene.CreateNode("PlayerHPMax").AddComponent<PlayerHPMax>([&](PlayerHPMax& h) { h.playerBehaviour = rig.player; });
  // Props held at the origin whatever their parents do.
  Node& anchor = scene.CreateNode("Anchor");
  scene.CreateNode("WhichAllStays").AddComponent<WhichAllStays>([&](WhichAllStays& w) { w.Stays.push_back(anchor); });

  // The end of the match shows the scene's rewarded unit on its way to the menu.
  Node& ads = scene.CreateNode("Ads");
  ads.AddComponent<intView>([](intView& v) {
    v._androidGameId = "brakka-android";
    v._iOsGameId = "brakka-ios";
  });
  m.ad = &ads.AddComponent<DisView>();
  const Ref<DisView> ad(m.ad);
  m.end = &scene.CreateNode("MatchEnd").AddComponent<MatchEnd>([&](MatchEnd& e) {
    e.showAd = [ad](std::function<void()> done) {
      if (DisView* view = ad.Get()) view->ShowAd(std::move(done));
      else if (done) done();
    };
  });
  return m;
}

}  // namespace Brakka::Scenes
