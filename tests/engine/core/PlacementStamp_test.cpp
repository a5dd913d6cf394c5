// Placement stamps: what physics and drawing ask to skip the world pose of nodes
// that have not moved.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Each row of the table makes one change to a new parent and child at rest and says which of the
// two must then read as moved. A child's own move must leave the parent's stamp alone, while a
// parent's move must reach the child, because the child's world pose depends on it.
TEST(PlacementStamp, EveryKindOfMoveIsSeenByTheNodeAndItsDescendantsOnly) {
  struct Case {
    const char* what;
    std::function<void(Node& parent, Node& child)> move;
    bool parentMoved, childMoved;
  };
  const std::vector<Case> cases = {
      {"parent position",
       [](Node& p, Node&) {
         p.SetPosition({1, 0, 0});
       },
       true, true},
      {"parent rotation",
       [](Node& p, Node&) {
         p.SetEulerAngles({0, 30, 0});
       },
       true, true},
      {"parent scale",
       [](Node& p, Node&) {
         p.SetLocalScale({2, 2, 2});
       },
       true, true},
      {"child local position",
       [](Node&, Node& c) {
         c.SetLocalPosition({0, 1, 0});
       },
       false, true},
      {"child local rotation",
       [](Node&, Node& c) {
         c.RotateLocal({0, 0, 10});
       },
       false, true},
      {"child world position",
       [](Node&, Node& c) {
         c.SetPosition({5, 5, 5});
       },
       false, true},
      {"child unparented", [](Node&, Node& c) { c.SetParent(nullptr); }, false, true},
      {"same values again",
       [](Node& p, Node& c) {
         // These write back the values just read. A setter that stamped without comparing old and
         // new would fail this row, and every idle write would then cost the readers a recomputed
         // pose.
         p.SetPosition(p.Position());
         p.SetLocalRotation(p.LocalRotation());
         p.SetLocalScale(p.LocalScale());
         c.SetLocalPosition(c.LocalPosition());
       },
       false, false},
  };
  World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& parent = world.ActiveScene().CreateNode("Parent");
    parent.SetPosition({0, 2, 0});
    Node& child = world.ActiveScene().CreateNode("Child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // The clock is read after the set-up calls, so creating and placing the nodes counts as
    // already seen. The two checks below prove that before the move is made.
    const uint64_t seen = Node::PlacementClock();
    EXPECT_FALSE(parent.PlacementChangedSince(seen));
    EXPECT_FALSE(child.PlacementChangedSince(seen));
    c.move(parent, child);
    EXPECT_EQ(parent.PlacementChangedSince(seen), c.parentMoved);
    EXPECT_EQ(child.PlacementChangedSince(seen), c.childMoved);
    parent.RemoveNow();
    child.RemoveNow();
  }
}

TEST(PlacementStamp, ASpawnedCopyIsNewerThanAnyEarlierStamp) {
  World world;
  Node& original = world.ActiveScene().CreateNode("Original");
  original.SetPosition({1, 2, 3});
  // Taken after the original was placed, so only what Spawn does can look newer. The copy must,
  // since nobody has read its pose yet, while the original must not be stamped by being copied.
  const uint64_t seen = Node::PlacementClock();
  Node& copy = world.ActiveScene().Spawn(original);
  EXPECT_TRUE(copy.PlacementChangedSince(seen));
  EXPECT_FALSE(original.PlacementChangedSince(seen));
}

}  // namespace
