#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NavTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

using namespace Engine;
using namespace NavTest;

namespace {

class NavMeshTest : public ::testing::Test {
 protected:
  World world;
  Scene& scene = world.ActiveScene();
  NavMesh& nav = world.GetModule<NavMesh>();
};

bool OnMesh(NavMesh& nav, Vector3 p, float within = 0.3f) {
  return nav.SamplePosition(p, within).has_value();
}

TEST_F(NavMeshTest, BuildsTiledMeshFromStaticColliders) {
  AddFloor(scene);
  AddWall(scene);
  LogCapture log;
  ASSERT_TRUE(nav.Build(scene));
  // 22 m of padded floor in 12.8 m tiles.
  EXPECT_EQ(nav.TileCount(), 4);
  EXPECT_GT(nav.PolygonCount(), 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "NavMesh: built "), 1);

  auto onFloor = nav.SamplePosition({3, 0.5f, -5}, 1.0f);
  ASSERT_TRUE(onFloor.has_value());
  EXPECT_NEAR(onFloor->x, 3, 1e-3f);
  EXPECT_NEAR(onFloor->y, 0, 0.15f);
  EXPECT_NEAR(onFloor->z, -5, 1e-3f);
  EXPECT_FALSE(OnMesh(nav, {3, 3, -5}, 1.0f)) << "3 m above the floor is not within 1 m";
  EXPECT_FALSE(OnMesh(nav, {-3, 0, 2})) << "under the wall";
  EXPECT_FALSE(OnMesh(nav, {-3, 0, 1.3f})) << "within the agent radius of the wall";
  EXPECT_TRUE(OnMesh(nav, {-3, 0, 0.8f}));
  EXPECT_FALSE(OnMesh(nav, {-3, 3, 2})) << "a 1 m wide wall top is no walkable island";
}

// A location's ground is a terrain: its height grid is walked on, a mound on it
// is climbed over, and a terrain collider missing its Terrain adds nothing.
TEST_F(NavMeshTest, BuildsOnATerrainsHeightGrid) {
  Node& ground = scene.CreateNode("Ground");
  ground.SetPosition({-20, 0, -20});
  ground.AddComponent<Terrain>([](Terrain& t) {
    t.size = {40, 10, 40};
    t.heightmapResolution = 41;
    t.heights.assign(41 * 41, 0.0f);
    // A mound 2 m high and some 16 m across in the middle, gentle enough to walk.
    for (int z = 0; z < 41; ++z)
      for (int x = 0; x < 41; ++x) {
        const float d = std::hypot(float(x - 20), float(z - 20));
        t.heights[size_t(z) * 41 + size_t(x)] = d < 8 ? 0.2f * (1 - d / 8) : 0;
      }
  });
  ground.AddComponent<TerrainCollider>();
  scene.CreateNode("Bare").AddComponent<TerrainCollider>();
  ASSERT_TRUE(nav.Build(scene));
  auto top = nav.SamplePosition({0, 2, 0}, 1.0f);
  ASSERT_TRUE(top.has_value()) << "the mound's top";
  EXPECT_NEAR(top->y, 2, 0.3f);
  auto flat = nav.SamplePosition({12, 0, 12}, 1.0f);
  ASSERT_TRUE(flat.has_value());
  EXPECT_NEAR(flat->y, 0, 0.2f);
  NavPath path;
  ASSERT_TRUE(nav.FindPath({-15, 0, 0}, {15, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
}

TEST_F(NavMeshTest, PathTurnsAtTheWallsOpenEnd) {
  AddFloor(scene);
  AddWall(scene);
  NavPath path;
  ASSERT_TRUE(nav.FindPath({0, 0, -6}, {0, 0, 8}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -6, 1e-3f);
  EXPECT_NEAR(path.corners.back().z, 8, 1e-3f);
  // The wall is on the +z side and open toward +x: a mirrored conversion would
  // put the turn at z = -2 or have no turn at all.
  const Vector3 turn = path.corners[1];
  EXPECT_NEAR(turn.x, 4.4f, 0.4f);
  EXPECT_NEAR(turn.z, 1.1f, 0.4f);
  EXPECT_GT(path.Length(), 16.0f);
  EXPECT_LT(path.Length(), 18.0f);

  EXPECT_FALSE(nav.FindPath({0, 0, -6}, {40, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, PathToAnIslandIsPartial) {
  AddFloor(scene);
  AddBox(scene, "Island", {0, 4.5f, 30}, {6, 1, 6});
  NavPath path;
  ASSERT_TRUE(nav.FindPath({0, 0, 0}, {0, 5, 30}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_NEAR(path.corners.back().z, 9.6f, 0.3f) << "ends at the floor's edge nearest the island";
}

// Each obstacle stands on the floor around the origin.
struct ObstacleCase {
  const char* name;
  std::function<void(Scene&)> add;
  bool blocks;
};

TEST_F(NavMeshTest, ObstaclesOfEachShapeCutTheFloor) {
  const ObstacleCase cases[] = {
      {"box",
       [](Scene& s) {
         AddBox(s, "Crate", {0, 1, 0}, {2, 2, 2});
       },
       true},
      {"scaled rotated box",
       [](Scene& s) {
         Node& n = AddBox(s, "Crate", {0, 1, 0}, {1, 1, 1}, {0, 45, 0});
         n.SetLocalScale({2, 2, 2});
       },
       true},
      {"sphere",
       [](Scene& s) {
         Node& n = s.CreateNode("Ball");
         n.SetPosition({0, 1, 0});
         n.AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 1; });
       },
       true},
      {"capsule",
       [](Scene& s) {
         Node& n = s.CreateNode("Pillar");
         n.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
           c.center = {0, 1.5f, 0};
           c.radius = 0.7f;
           c.height = 3;
         });
       },
       true},
      {"trigger box",
       [](Scene& s) {
         Node& n = AddBox(s, "Zone", {0, 1, 0}, {2, 2, 2});
         n.GetComponent<BoxCollider>()->isTrigger = true;
       },
       false},
      {"disabled box",
       [](Scene& s) {
         AddBox(s, "Crate", {0, 1, 0}, {2, 2, 2}).GetComponent<BoxCollider>()->SetEnabled(false);
       },
       false},
      {"box on a layer left out",
       [](Scene& s) {
         AddBox(s, "Crate", {0, 1, 0}, {2, 2, 2}).layer = 5;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    NavMesh& mesh = w.GetModule<NavMesh>();
    NavMeshSettings settings;
    settings.layers = ~LayerMask::Of(5);
    mesh.SetSettings(settings);
    AddFloor(w.ActiveScene());
    c.add(w.ActiveScene());
    ASSERT_TRUE(mesh.Build(w.ActiveScene()));
    EXPECT_EQ(!OnMesh(mesh, {0, 0, 0}), c.blocks);
    EXPECT_EQ(!OnMesh(mesh, {0.6f, 0, 0.6f}), c.blocks);
    EXPECT_TRUE(OnMesh(mesh, {3, 0, 0}));
  }
}

// A 4 m wide plank tilted about X with its top surface's middle at `probe`.
TEST_F(NavMeshTest, SlopesSteeperThanTheLimitAreNotWalkable) {
  struct Case {
    float degrees;
    bool walkable;
  } cases[] = {{20, true}, {40, true}, {50, false}, {70, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    World w;
    NavMesh& mesh = w.GetModule<NavMesh>();
    AddFloor(w.ActiveScene());
    Node& plank = AddBox(w.ActiveScene(), "Ramp", {0, 3, 0}, {4, 0.2f, 10}, {c.degrees, 0, 0});
    const Vector3 probe = plank.TransformPoint({0, 0.1f, 0});
    ASSERT_TRUE(mesh.Build(w.ActiveScene()));
    EXPECT_EQ(OnMesh(mesh, probe), c.walkable);
  }
}

// Whatever the transform or the winding, a floor's upper face is walkable: boxes
// are wound outward after mirroring, and both faces of a mesh collider are solid.
TEST_F(NavMeshTest, FloorsAreWalkableOnTopWhateverTheirTransformOrWinding) {
  auto meshFloor = [](std::vector<int> indices) {
    return [indices](Scene& s) {
      Node& n = s.CreateNode("Ground");
      n.SetPosition({100, 2, 0});
      n.AddComponent<MeshCollider>([&](MeshCollider& m) {
        m.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        m.indices = indices;
      });
    };
  };
  auto boxFloor = [](Vector3 scale, Vector3 euler) {
    return [=](Scene& s) { AddBox(s, "Ground", {100, 1.5f, 0}, {20, 1, 20}, euler).SetLocalScale(scale); };
  };
  const struct {
    const char* name;
    std::function<void(Scene&)> add;
  } cases[] = {
      {"box", boxFloor({1, 1, 1}, {})},
      {"mirrored box", boxFloor({1, 1, -1}, {})},
      {"upside-down box", boxFloor({1, 1, 1}, {180, 0, 0})},
      {"mesh wound one way", meshFloor({0, 3, 2, 0, 2, 1})},
      {"mesh wound the other way", meshFloor({0, 1, 2, 0, 2, 3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    NavMesh& mesh = w.GetModule<NavMesh>();
    c.add(w.ActiveScene());
    ASSERT_TRUE(mesh.Build(w.ActiveScene()));
    auto hit = mesh.SamplePosition({105, 2.5f, 5}, 1.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->y, 2, 0.15f);
  }
}

TEST_F(NavMeshTest, NoGeometryIsOneClearErrorNotOnePerFrame) {
  AddBox(scene, "Zone", {0, 0, 0}, {10, 1, 10}).GetComponent<BoxCollider>()->isTrigger = true;
  AddAgent(scene, {0, 0, 0});
  LogCapture log;
  RunFor(world, 0.25f);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "NavMesh: scene 'Empty' has no static colliders"), 1);
  EXPECT_FALSE(nav.IsBuilt());
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 5).has_value());
  // An explicit build tries again and says so again.
  EXPECT_FALSE(nav.Build(scene));
  EXPECT_EQ(log.CountAt(LogLevel::Error), 2);
}

TEST_F(NavMeshTest, SceneLoadDropsTheOldMeshAndBuildsTheNewScenesOnFirstUse) {
  // Two locations far apart: an agent of the second one is on no part of the
  // first one's mesh.
  world.Scenes().SetBuildList({
      {"Yard",
       [](Scene& s) {
         AddFloor(s);
         AddAgent(s, {0, 0, 0});
       }},
      {"Dock",
       [](Scene& s) {
         AddBox(s, "Pier", {200, -0.5f, 0}, {20, 1, 20});
         AddAgent(s, {200, 0, 0});
       }},
  });
  world.Scenes().LoadScene(0);
  world.Step(kFrame);
  ASSERT_TRUE(nav.IsBuilt());
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f).has_value());

  world.Scenes().LoadScene(1);
  world.Step(kFrame);
  ASSERT_TRUE(nav.IsBuilt());
  EXPECT_EQ(nav.AgentCount(), 1);
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f).has_value());
  NavAgent* agent = world.ActiveScene().Find("Agent")->GetComponent<NavAgent>();
  ASSERT_TRUE(agent->SetDestination({205, 0, 5}));
  EXPECT_TRUE(RunUntil(
      world, [&] { return agent->RemainingDistance() < 0.1f; }, 5));
}

TEST_F(NavMeshTest, ALoadedSceneWithAgentsHasItsMeshBeforeItsFirstFrame) {
  // The build is costly; paying it in the first frame of play would be a hitch.
  world.Scenes().SetBuildList({
      {"Menu", [](Scene&) {}},
      {"Yard",
       [](Scene& s) {
         AddFloor(s);
         AddAgent(s, {0, 0, 0});
       }},
  });
  bool builtWhenLoaded = false;
  world.Scenes().AddSceneLoadedListener([&](Scene&) { builtWhenLoaded = nav.IsBuilt(); });
  world.Scenes().LoadScene(0);
  world.Step(kFrame);
  EXPECT_FALSE(nav.IsBuilt());  // nothing walks in a menu: no mesh, no error
  world.Scenes().LoadScene(1);
  world.Step(kFrame);
  EXPECT_TRUE(builtWhenLoaded);
}

// A background load builds the mesh a few tiles a frame from the scene's staged
// copy, so that the loading screen keeps drawing and shows how far it has come;
// the scene built at activation takes that mesh over. A builder whose second run
// comes out different gets a mesh of its own instead.
TEST_F(NavMeshTest, ABackgroundLoadBuildsTheMeshOverItsFramesAndTheSceneTakesItOver) {
  NavMeshSettings s;
  s.tileSize = 16;  // 3.2 m tiles: a 40 m yard is about 13 x 13 of them
  s.loadTilesPerFrame = 8;
  nav.SetSettings(s);
  float yardSize = 40;
  world.Scenes().SetBuildList({
      {"Menu", [](Scene&) {}},
      {"Yard",
       [&](Scene& sc) {
         AddFloor(sc, yardSize);
         AddAgent(sc, {0, 0, 0});
       }},
  });
  LogCapture log;
  struct Load {
    int frames = 0;
    bool meshAtFirstFrame = false;
  };
  auto load = [&](bool growsOnSecondBuild) {
    Load seen;
    const int token = world.Scenes().AddSceneLoadedListener([&](Scene&) { seen.meshAtFirstFrame = nav.IsBuilt(); });
    auto handle = world.Scenes().LoadSceneAsync(1);
    handle->allowSceneActivation = false;
    float last = 0;
    while (handle->progress < 0.9f && seen.frames < 1000) {
      world.Step(kFrame);
      ++seen.frames;
      EXPECT_GE(handle->progress, last);
      last = handle->progress;
      if (growsOnSecondBuild) yardSize = 60;  // the activation's build differs from the staged one
    }
    handle->allowSceneActivation = true;
    world.Step(kFrame);
    EXPECT_TRUE(handle->isDone);
    world.Scenes().RemoveSceneLoadedListener(token);
    return seen;
  };

  const Load taken = load(false);
  EXPECT_GT(taken.frames, 10) << "about 170 tiles at 8 a frame";
  EXPECT_TRUE(taken.meshAtFirstFrame);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "takes the mesh prepared while it loaded"), 1);
  EXPECT_TRUE(OnMesh(nav, {19, 0, 19}, 0.5f));

  log.Clear();
  world.Scenes().LoadScene(0);
  world.Step(kFrame);
  const Load rebuilt = load(true);
  EXPECT_TRUE(rebuilt.meshAtFirstFrame);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "came out different from its staged copy"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "takes the mesh prepared"), 0);
  EXPECT_TRUE(OnMesh(nav, {28, 0, 28}, 0.5f)) << "the mesh is the real scene's, 60 m across";
}

TEST(NavSettings, ValidateCorrectsValuesOutOfRange) {
  struct Case {
    const char* name;
    std::function<void(NavMeshSettings&)> set;
    std::function<bool(const NavMeshSettings&)> fixed;
  } cases[] = {
      {"cellSize", [](auto& s) { s.cellSize = 0; }, [](auto& s) { return s.cellSize == 0.01f; }},
      {"agentHeight", [](auto& s) { s.agentHeight = 0.1f; }, [](auto& s) { return s.agentHeight >= 0.3f; }},
      {"maxClimb", [](auto& s) { s.maxClimb = 5; }, [](auto& s) { return s.maxClimb == s.agentHeight; }},
      {"maxSlope", [](auto& s) { s.maxSlope = 95; }, [](auto& s) { return s.maxSlope < 90; }},
      {"agentRadius", [](auto& s) { s.agentRadius = -1; }, [](auto& s) { return s.agentRadius == 0; }},
      {"tileSize", [](auto& s) { s.tileSize = 4; }, [](auto& s) { return s.tileSize == 16; }},
      {"maxAgents", [](auto& s) { s.maxAgents = 0; }, [](auto& s) { return s.maxAgents == 1; }},
      {"snapVertical", [](auto& s) { s.snapVertical = NAN; }, [](auto& s) { return s.snapVertical == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshSettings s;
    c.set(s);
    LogCapture log;
    EXPECT_FALSE(s.Validate());
    EXPECT_TRUE(c.fixed(s));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, std::string("NavMeshSettings: ") + c.name), 1);
  }
  NavMeshSettings defaults;
  LogCapture log;
  EXPECT_TRUE(defaults.Validate());
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
