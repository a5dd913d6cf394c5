// Every rig and template the scenes build, spawned as a copy: no handle of the
// copy may point into the original's hierarchy, and the copy must behave as the
// original would have. Each case is played twice from the same seed, once with
// the original itself and once with a copy spawned from it (the original made an
// inactive template), and the two runs must match frame by frame: every node's
// position, every listed field, where every handle points (by path inside the
// hierarchy), and what the case watches outside it (the player's health, the
// enemy it shoots at). A handle the copy constructor keeps but the field list
// leaves out, or a list that forgets a handle, makes the copy's run drift from
// the original's.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "support/ScratchPreferences.h"

namespace {

using namespace Engine;
using namespace Brakka;

const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("spawned-copies"));

// --- reading a hierarchy ---------------------------------------------------------------------------

// Path of `n` below `root` ("" for the root itself, "Spine/Gun" below it), or
// "@" and its path from the scene root when it is outside.
std::string PathFrom(const Node& n, const Node& root) {
  std::string path;
  const bool inside = &n == &root || n.IsChildOf(root);
  for (const Node* p = &n; p && (!inside || p != &root); p = p->Parent())
    path = p->name + (path.empty() ? "" : "/" + path);
  return inside ? path : "@" + path;
}

const Node* NodeOf(const Object* o) {
  if (const auto* n = dynamic_cast<const Node*>(o)) return n;
  if (const auto* c = dynamic_cast<const Component*>(o)) return &c->GetNode();
  return nullptr;
}

// Writes every listed field of a component as text; handles as the path of what
// they point at, relative to `root`.
class FieldText : public FieldVisitor {
 public:
  FieldText(const Node& root, std::string& out) : root_(root), out_(out) {}
  void Visit(const char* name, bool& v) override { Put(name, v ? "true" : "false"); }
  void Visit(const char* name, int& v) override { Put(name, std::to_string(v)); }
  void Visit(const char* name, float& v) override { Put(name, Fixed(v)); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vector3& v) override { Put(name, Fixed(v.x) + "," + Fixed(v.y) + "," + Fixed(v.z)); }
  void Visit(const char* name, RefBase& r) override {
    const Node* n = NodeOf(r.GetObject());
    Put(name, n ? PathFrom(*n, root_) : "none");
  }

 private:
  static std::string Fixed(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.3f", static_cast<double>(v));
    return s;
  }
  void Put(const char* name, const std::string& value) { out_ += std::string(name) + "=" + value + " "; }
  const Node& root_;
  std::string& out_;
};

// Everything of the hierarchy under `root` that a frame can change.
std::string Snapshot(const Node& root) {
  std::string out;
  std::function<void(const Node&)> walk = [&](const Node& n) {
    const Vector3 p = n.Position();
    char pos[96];
    std::snprintf(pos, sizeof pos, "(%.3f,%.3f,%.3f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    out += "\n" + PathFrom(n, root) + (n.ActiveSelf() ? " on " : " off ") + pos + " ";
    FieldText text(root, out);
    for (const auto& c : n.Components()) c->VisitFields(text);
    for (const Node* child : n.Children()) walk(*child);
  };
  walk(root);
  return out;
}

// Listed handles of the copy that point into the original's hierarchy.
std::vector<std::string> HandlesIntoOriginal(const Node& copy, const Node& original) {
  struct Finder : FieldVisitor {
    const Node& original;
    std::vector<std::string>& found;
    std::string where;
    Finder(const Node& o, std::vector<std::string>& f) : original(o), found(f) {}
    void Visit(const char* name, RefBase& r) override {
      const Node* n = NodeOf(r.GetObject());
      if (n && (n == &original || n->IsChildOf(original))) found.push_back(where + "." + name);
    }
  };
  std::vector<std::string> found;
  Finder finder(original, found);
  std::function<void(const Node&)> walk = [&](const Node& n) {
    for (const auto& c : n.Components()) {
      finder.where = PathFrom(n, copy) + ":" + typeid(*c).name();
      c->VisitFields(finder);
    }
    for (const Node* child : n.Children()) walk(*child);
  };
  walk(copy);
  return found;
}

// --- the cases ----------------------------------------------------------------------------------------

struct Built {
  /// The rig's root or the template, as the scene builder made it.
  Node* thing = nullptr;
  /// What the case watches outside the hierarchy, once a frame.
  std::function<std::string()> outside;
};

struct SpawnCase {
  const char* name;
  /// Builds the scene around the thing and the thing itself (active).
  std::function<Built(Scene&)> build;
  /// Run before every frame.
  std::function<void()> drive;
  int frames;
};

void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

struct Playthrough {
  std::vector<std::string> frames;
  std::vector<std::string> strayHandles;
};

// One play of a case: with the original itself, or with a copy spawned from it
// (the original then an inactive template, as the scenes keep templates).
Playthrough Play(const SpawnCase& c, bool spawnCopy) {
  Random::Seed(7);
  InputController::Reset();
  Playthrough run;
  World world;
  Scene& scene = world.ActiveScene();
  BuildTestFloor(scene, 80);
  Built built = c.build(scene);
  Node* subject = built.thing;
  if (spawnCopy) {
    const Vector3 at = built.thing->Position();
    const Quaternion turn = built.thing->Rotation();
    built.thing->SetActive(false);
    subject = &scene.Spawn(*built.thing, at, turn);
    subject->SetActive(true);
    run.strayHandles = HandlesIntoOriginal(*subject, *built.thing);
  } else {
    built.thing->SetActive(true);
  }
  world.GetModule<NavMesh>().Build(scene);
  const Ref<Node> watched = subject;  // a bullet removes itself on its hit
  for (int i = 0; i < c.frames; ++i) {
    if (c.drive) c.drive();
    world.RunFrames(1, 1.0f / 60);
    run.frames.push_back((watched ? Snapshot(*watched) : std::string("gone")) +
                         "\noutside: " + (built.outside ? built.outside() : ""));
  }
  InputController::Reset();
  return run;
}

PlayerBehaviour* AddPlayer(Scene& scene, Vector3 at, float yaw = 0) {
  PlayerRigOptions o;
  o.position = at;
  o.yaw = yaw;
  o.withCamera = false;
  return BuildPlayerRig(scene, o).player;
}

std::string Hp(float hp) { return std::to_string(static_cast<int>(hp * 100)); }

// A soldier 6 m from the player, short-ranged enough to attack it.
Built SoldierFacingThePlayer(Scene& scene, AttackMotion motion, std::vector<Vector3> route) {
  PlayerBehaviour* player = AddPlayer(scene, {0, 0, 6});
  SoldierRigOptions o;
  o.waypoints = std::move(route);
  o.configure = [motion](EnemyBehaviour& e) {
    e.AI_Behaviour.AttackMotion = motion;
    e.InnerAttackRadius = 8;
    e.OuterAttackRadius = 12;
    e.MaxPlayerDetectionRadius = 30;
  };
  return Built{BuildSoldierRig(scene, o).node, [player] { return "player hp " + Hp(player->hp); }};
}

const SpawnCase kCases[] = {
    {"Soldier", [](Scene& scene) { return SoldierFacingThePlayer(scene, AttackMotion::None, {{0, 0, 0}, {-6, 0, 0}}); },
     {}, 120},
    {"StrafingSoldier", [](Scene& scene) { return SoldierFacingThePlayer(scene, AttackMotion::Strafe, {}); }, {}, 90},
    {"Zombie",
     [](Scene& scene) {
       PlayerBehaviour* player = AddPlayer(scene, {0, 0, 0.8f});
       ZombieRigOptions o;
       ZombieRig z = BuildZombieRig(scene, o);
       return Built{z.node, [player] { return "player hp " + Hp(player->hp); }};
     },
     {},
     150},
    {"PatrollingZombie",
     [](Scene& scene) {
       AddPlayer(scene, {0, 0, -30}, 180);
       ZombieRigOptions o;
       o.waypoints = {{0, 0, 0}, {0, 0, 6}};
       o.waitTime = 0.2f;
       return Built{BuildZombieRig(scene, o).node, {}};
     },
     {},
     150},
    {"Player",
     [](Scene& scene) {
       PlayerBehaviour* player = AddPlayer(scene, {0, 0, 0});
       return Built{&player->GetNode(), {}};
     },
     [] {
       InputController::VerticalMovement = 1;
       Vessik::Core::Events::FireRequested.Call();
     },
     60},
    {"EnemyBulletTemplate",
     [](Scene& scene) {
       PlayerBehaviour* player = AddPlayer(scene, {0, 0, 8});
       Node& bullet = BuildEnemyBulletTemplate(scene);
       bullet.SetPosition({0, 1.2f, 0});
       bullet.LookAt({0, 1.2f, 8}, Vector3::Up());
       return Built{&bullet, [player] { return "player hp " + Hp(player->hp); }};
     },
     {},
     12},
    {"PlayerBulletTemplate",
     [](Scene& scene) {
       PlayerRigOptions po;
       po.position = {0, 0, -20};
       po.withCamera = false;
       PlayerRig rig = BuildPlayerRig(scene, po);
       ZombieRigOptions zo;
       zo.position = {0, 0, 6};
       zo.yaw = 180;
       ZombieBehaviour* zombie = BuildZombieRig(scene, zo).zombie;
       Node& bullet = *rig.bulletTemplate;
       bullet.SetPosition({0, 1.05f, 0});
       bullet.LookAt({0, 1.05f, 6}, Vector3::Up());
       return Built{&bullet, [zombie] { return "zombie hp " + Hp(zombie->hp); }};
     },
     {},
     12},
    {"GroundWeapon",
     [](Scene& scene) {
       PlayerRigOptions po;
       po.withCamera = false;
       PlayerRig rig = BuildPlayerRig(scene, po);
       PlayerWeapon& gun = BuildGroundWeapon(scene, rig, {"Shotgun", 8, 8, 24, 0.6f}, {0, 0.3f, 3});
       PlayerBehaviour* player = rig.player;
       return Built{&gun.GetNode(), [player] {
                      return "slot " + std::to_string(player->CurrentWeaponIndex) + " can pick up " +
                             (player->CanPickUpWeapon() ? "yes" : "no");
                    }};
     },
     [] { InputController::VerticalMovement = 1; },
     90},
};

class SpawnedCopyTest : public testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnedCopyTest, PointsIntoItselfAndPlaysLikeTheOriginal) {
  const Playthrough original = Play(GetParam(), false);
  const Playthrough copy = Play(GetParam(), true);
  EXPECT_TRUE(copy.strayHandles.empty()) << "first: " << copy.strayHandles.front();
  ASSERT_EQ(original.frames.size(), copy.frames.size());
  for (size_t i = 0; i < original.frames.size(); ++i)
    ASSERT_EQ(copy.frames[i], original.frames[i]) << "the copy drifts at frame " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Rigs, SpawnedCopyTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
