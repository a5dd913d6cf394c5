// Looking modules up by type: the world remembers each type's answer, and that
// memory must follow the modules as they are added and torn down.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Module.h"
#include "engine/core/World.h"

namespace {

using Engine::Module;
using Engine::World;

struct Probe : Module {
  explicit Probe(World&) {}
  Probe() = default;
};

// A Probe too, ordered before every other module.
struct EarlyProbe : Probe {
  int Order() const override { return -1; }
};

struct Other : Module {
  explicit Other(World&) {}
};

// Destroyed before the Watcher (a higher order is torn down first), which looks it up then.
struct Late : Module {
  explicit Late(World&) {}
  int Order() const override { return 1; }
};

struct Watcher : Module {
  explicit Watcher(World& w, bool& lateFound) : world(w), found(lateFound) {}
  ~Watcher() override { found = world.FindModule<Late>() != nullptr; }
  World& world;
  bool& found;
};

TEST(ModuleLookUp, AnAddedModuleThatComesFirstInTheOrderIsFoundFromThenOn) {
  World world;
  Probe& probe = world.GetModule<Probe>();
  EXPECT_EQ(&world.GetModule<Probe>(), &probe);
  EXPECT_EQ(world.FindModule<Other>(), nullptr);
  Other& other = world.GetModule<Other>();
  EXPECT_EQ(world.FindModule<Other>(), &other) << "a type first missing is found once it is there";

  auto early = std::make_unique<EarlyProbe>();
  EarlyProbe* earlyAddress = early.get();
  world.AddModule(std::move(early));
  EXPECT_EQ(world.FindModule<Probe>(), earlyAddress);
  EXPECT_EQ(&world.GetModule<Probe>(), earlyAddress);
  EXPECT_EQ(world.FindModule<EarlyProbe>(), earlyAddress);
}

TEST(ModuleLookUp, AModuleTornDownIsNotFoundByTheOnesTornDownAfterIt) {
  bool lateFound = true;
  {
    World world;
    world.GetModule<Late>();
    world.AddModule(std::make_unique<Watcher>(world, lateFound));
    ASSERT_NE(world.FindModule<Late>(), nullptr);  // remembered before the teardown
  }
  EXPECT_FALSE(lateFound);
}

}  // namespace
