// Footsteps on each surface of the game: boxes with a main texture, a painted
// terrain (its blend, its far edge, a second terrain beside it), the lock
// between steps, and the walk and run clips of the real player calling them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/input/InputController.h"
#include "game/player/FootstepSounds.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/FootstepSurfaces.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/Sounds.h"

using namespace Brakka;
using Engine::Vector3;

namespace {

// Plays footsteps on known ground and checks which clip comes out. Slab and Field lay surfaces,
// StepAt puts the walker on one, waits out the lock between steps and traces the clip back to its
// row in the surface table. Further tests check the generated clips by themselves, the lock, ties
// and edges on painted terrain, and finally a full player rig whose animations call the steps.
constexpr float kDt = 1.0f / 60;
using Clip = std::shared_ptr<const Engine::AudioClip>;

// Member order matters: each initializer uses members above it, and the setup of feet reads both
// source and surfaces.
struct Footsteps : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  const std::shared_ptr<const FootsetpData> surfaces = Scenes::FootstepSurfaces();
  Engine::Node& walker = scene.CreateNode("Walker");
  Engine::AudioSource& source = walker.AddComponent<Engine::AudioSource>();
  FootstepSounds& feet = walker.AddComponent<FootstepSounds>([&](FootstepSounds& f) {
    f.audioSource = &source;
    f.footsetpData = surfaces;
  });

  Footsteps() {
    Engine::AudioSettings quiet;
    quiet.muted = true;
    world.GetModule<Engine::AudioSystem>().Configure(quiet);
  }

  /// A 4 m square slab with its top at y = 0, centred on (x, z).
  Engine::Node& Slab(float x, float z, int texture, bool withRenderer = true) {
    Engine::Node& n = scene.CreateNode("Slab");
    // A block 1 m high centred at -0.5 has its top at 0, the height at which the steps are taken.
    n.SetPosition({x, -0.5f, z});
    n.SetLocalScale({4, 1, 4});
    n.AddComponent<Engine::BoxCollider>();
    if (withRenderer) n.AddComponent<Engine::MeshRenderer>([&](Engine::MeshRenderer& m) { m.mainTexture = texture; });
    return n;
  }
  /// A flat 20 x 20 m terrain from (x0, 0, 0), painted by `paint` over a 4 x 4 splat map of two layers.
  Engine::Terrain& Field(float x0, std::vector<float> weights, std::vector<int> textures) {
    Engine::Node& n = scene.CreateNode("Field");
    n.SetPosition({x0, 0, 0});
    Engine::Terrain& t = n.AddComponent<Engine::Terrain>([&](Engine::Terrain& t) {
      t.size = {20, 5, 20};
      // The weights run row by row along z, then along x, then by layer, so 4 x 4 x 2 = 32 values
      // are needed. Each cell covers 5 m.
      t.alphamapWidth = t.alphamapHeight = 4;
      t.layerCount = 2;
      t.alphamaps = std::move(weights);
      t.layerTextures = std::move(textures);
    });
    n.AddComponent<Engine::TerrainCollider>();
    return t;
  }
  /// Steps at `at` and returns the surface row the clip came from, "" when silent.
  std::string StepAt(Vector3 at) {
    walker.SetPosition(at);
    world.Step(kDt);  // the ground joins the physics; the last lock runs out
    // Twelve frames are 0.2 s, the time after which the lock test below finds the next step
    // allowed.
    world.RunFrames(12, kDt);
    // Cleared so that a silent step cannot be mistaken for the clip of the step before.
    source.clip = nullptr;
    feet.PlayFootstepSound();
    // Clips are matched by pointer, not by their samples, so the table under test has to share its
    // clips with surfaces.
    for (const TextureType& row : surfaces->textureTypes)
      if (source.clip && std::find(row.footstepSounds.begin(), row.footstepSounds.end(), source.clip) !=
                             row.footstepSounds.end())
        return row.name;
    // Reached when no clip was set, and also when the clip is in none of the rows.
    return "";
  }
};

TEST(FootstepClips, EveryTakeIsAShortAudibleStepOfItsOwn) {
  // Collects the samples of every take so far, across all grounds, so a take repeated on another
  // ground fails too.
  std::vector<std::vector<int16_t>> seen;
  for (Sounds::Ground ground :
       {Sounds::Ground::Grass, Sounds::Ground::Concrete, Sounds::Ground::Wood, Sounds::Ground::Metal})
    for (int take = 0; take < Sounds::FootstepVariants; ++take) {
      SCOPED_TRACE(testing::Message() << "ground " << int(ground) << ", take " << take);
      const auto clip = Sounds::FootstepOn(ground, take);
      ASSERT_NE(clip, nullptr);
      EXPECT_GE(clip->Length(), 0.1f);
      EXPECT_LE(clip->Length(), 0.35f) << "over before the next foot lands";
      int peak = 0;
      // Widening to int first keeps the lowest 16-bit value, -32768, representable once its sign
      // is dropped.
      for (int16_t x : clip->Samples()) peak = std::max(peak, std::abs(int(x)));
      EXPECT_GT(peak, 0.3 * 32767) << "loud enough to hear";
      EXPECT_EQ(clip->Samples().back(), 0) << "ends at rest, without a pop";
      EXPECT_EQ(Sounds::FootstepOn(ground, take)->Samples(), clip->Samples()) << "the same every time";
      EXPECT_EQ(std::find(seen.begin(), seen.end(), clip->Samples()), seen.end()) << "no two takes alike";
      seen.push_back(clip->Samples());
    }
}

TEST_F(Footsteps, EachSurfaceSoundsLikeItself) {
  Slab(0, 0, SurfaceTextures::Grass);
  Slab(10, 0, SurfaceTextures::Concrete);
  Slab(20, 0, SurfaceTextures::Wood);
  Slab(30, 0, SurfaceTextures::Metal);
  Slab(40, 0, 999);                        // a texture in no row
  Slab(50, 0, SurfaceTextures::Grass, false);  // solid, but nothing tells what it is
  // Slabs 4 m wide stand 10 m apart, so each step meets one at most. At x = 60 there is no ground
  // at all.
  const struct {
    float x;
    const char* surface;
  } cases[] = {{0, "grass"}, {10, "concrete"}, {20, "wood"}, {30, "metal"}, {40, ""}, {50, ""}, {60, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(StepAt({c.x, 0, 0}), c.surface);
  }
  // The pitch on plain colliders stays within 0.9 to 1.0; the terrain test further down allows up
  // to 1.1.
  EXPECT_LE(source.pitch, 1.0f);
  EXPECT_GE(source.pitch, 0.9f);
}

TEST_F(Footsteps, StepsCloserThanTheLockAreDropped) {
  Slab(0, 0, SurfaceTextures::Wood);
  // The slab has to join the physics before the first step can find it. StepAt is avoided here
  // because its wait would hide the lock.
  world.Step(kDt);
  feet.PlayFootstepSound();
  ASSERT_TRUE(feet.LastClip());
  EXPECT_FALSE(feet.canPlaySound);
  world.RunFrames(6, kDt);  // 0.1 s
  source.clip = nullptr;
  feet.PlayFootstepSound();
  EXPECT_EQ(source.clip, nullptr) << "0.1 s after the last step: silent";
  world.RunFrames(6, kDt);  // 0.2 s in all
  EXPECT_TRUE(feet.canPlaySound);
  feet.PlayFootstepSound();
  EXPECT_NE(source.clip, nullptr);
}

TEST_F(Footsteps, AnEmptyRowBeforeTheMatchSilencesEveryStep) {
  // A copy, since surfaces is shared and const. Its rows still point to the same clips, so StepAt
  // can go on searching the original.
  auto table = std::make_shared<FootsetpData>(*surfaces);
  // Texture 555 is not underfoot anywhere, yet this row silences the steps: the search stops at
  // the first row without sounds instead of passing over it. Moving such a row behind the matching
  // one would change the result.
  table->textureTypes.insert(table->textureTypes.begin(), TextureType{"unfinished", {555}, {}});
  feet.footsetpData = table;
  Slab(0, 0, SurfaceTextures::Grass);
  Field(10, std::vector<float>(32, 0.5f), {SurfaceTextures::Grass, SurfaceTextures::Wood});
  EXPECT_EQ(StepAt({0, 0, 0}), "");
  EXPECT_EQ(StepAt({20, 0, 10}), "");
}

TEST_F(Footsteps, OnATerrainTheMostPaintedLayerDecidesUpToItsFarEdge) {
  // Columns x = 0, 1: grass; x = 2: half grass, half wood; x = 3: wood (every row).
  std::vector<float> weights;
  // The loops follow the splat map's layout, z outside and x inside, with grass pushed before wood
  // in every cell.
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) {
      const float wood = x < 2 ? 0.0f : x == 2 ? 0.5f : 1.0f;
      weights.push_back(1 - wood);
      weights.push_back(wood);
    }
  Engine::Terrain& field = Field(0, weights, {SurfaceTextures::Grass, SurfaceTextures::Wood});
  // A second terrain beside it went live later: the scene's active one is not the one underfoot.
  Field(20, std::vector<float>(32, 0.5f), {SurfaceTextures::Metal, SurfaceTextures::Concrete});
  // Guards the setup: if the first field were active, a lookup through the active terrain would
  // pass unnoticed.
  ASSERT_NE(Engine::Terrain::Active(), &field);

  // With 5 m cells, x = 12 falls in column 2, where the tie of 0.5 goes to the first layer, grass.
  // x = 17 is in column 3, wood. x = 25 is 5 m into the second terrain, whose tie gives metal.
  const struct {
    float x;
    const char* surface;
  } cases[] = {{2, "grass"}, {12, "grass"}, {17, "wood"}, {19.99f, "wood"}, {25, "metal"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(StepAt({c.x, 0, 19.99f}), c.surface);
  }
  // 20 / 5 = 4 is one past the last column, so the index is held at 3, where wood is layer 1.
  EXPECT_EQ(FootstepSounds::GetTerrainTexture(field, {20, 0, 20}), 1) << "the far corner reads its last cell";
  // Both axes are clamped: x = 35 to column 3 and z = -8 to row 0.
  EXPECT_EQ(FootstepSounds::GetTerrainTexture(field, {35, 0, -8}), 1) << "beyond it, the nearest cell";
  EXPECT_EQ(FootstepSounds::GetTextureMix(field, {11, 0, 3}), (std::vector<float>{0.5f, 0.5f}));
  EXPECT_GE(source.pitch, 0.9f);
  EXPECT_LE(source.pitch, 1.1f);
}

TEST_F(Footsteps, ThePlayerWalkingAndRunningStepsOnGrass) {
  InputController::Reset();
  Engine::Node& ground = Slab(0, 0, SurfaceTextures::Grass);
  // Widened so that the player still has grass underfoot after walking and running.
  ground.SetLocalScale({200, 1, 200});
  PlayerRigOptions options;
  options.withCamera = false;
  PlayerRig rig = BuildPlayerRig(scene, options);
  // The player's own component, separate from the fixture's walker, which takes no step in this
  // test.
  auto* steps = rig.node->GetComponent<FootstepSounds>();
  ASSERT_NE(steps, nullptr);
  world.RunFrames(60, kDt);
  EXPECT_FALSE(steps->LastClip()) << "standing still makes no steps";

  InputController::VerticalMovement = 1;
  world.RunFrames(60, kDt);
  EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Walk"));
  const Clip walked = steps->LastClip();
  ASSERT_TRUE(walked) << "a second of walking lands feet";
  // Relies on grass being the first row of the surface table.
  const auto& grass = surfaces->textureTypes[0].footstepSounds;
  EXPECT_NE(std::find(grass.begin(), grass.end(), walked), grass.end());

  // Forward movement is still held from above; running only adds to it.
  InputController::IsRun = true;
  world.RunFrames(30, kDt);
  EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Run"));

  InputController::Reset();
  world.RunFrames(30, kDt);
  EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Locomotion")) << "stopped: back to standing";
  InputController::Reset();
}

}  // namespace
