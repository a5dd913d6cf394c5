/*
 * Exercises the life of nodes, components and scenes: the order of hooks, when a removal takes
 * effect, what handles read afterwards, how a copy rewires its references, and how scenes load at
 * once or in the background. Hook checks go through Recorder, whose entries from different objects
 * land in one journal, so a single vector shows the order across all of them. Creation, activation
 * and RemoveNow act within the call, while start hooks, delayed removals and background loads need
 * the world to step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

/// Records every hook it receives into a shared journal.
class Recorder : public Behaviour {
 public:
  // May stay null, as in a Recorder added without AddRecorder; its hooks then leave no entry.
  std::vector<std::string>* journal = nullptr;
  std::string label = "r";
  Ref<Node> target;
  Ref<Recorder> peer;

  // Presents the references by name, which is how a spawned copy can have them redirected. `label`
  // is not listed, yet the spawn test finds it copied too.
  void VisitFields(FieldVisitor& v) override {
    v("target", target);
    v("peer", peer);
  }
  void Note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnAfterFrame() override { Note("after"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

struct ObjectModel : testing::Test {
  std::vector<std::string> journal;  // outlives the world, whose teardown still runs hooks
  World world;
  // The scene active when the test starts. Once another scene has been loaded, tests go through
  // `world` instead.
  Scene& scene = world.ActiveScene();

  Recorder& AddRecorder(Node& n, const std::string& label) {
    // The fields are set in the callback because create and enable run before AddComponent returns
    // on an active node; set afterwards, those two entries would be lost.
    return n.AddComponent<Recorder>([&](Recorder& r) {
      r.journal = &journal;
      r.label = label;
    });
  }
};

TEST_F(ObjectModel, HooksRunInLifecycleOrder) {
  Node& n = scene.CreateNode("n");
  AddRecorder(n, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));
  world.Step(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:after"}));
  journal.clear();
  n.SetActive(false);
  // A frame while the node is inactive adds nothing to the journal.
  world.Step(1.0f / 60);
  n.SetActive(true);
  n.RemoveNow();
  // Switching on again gives an enable but no second create, and removing an active node disables
  // it before destroying it.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a:enable", "a:disable", "a:destroy"}));
}

TEST_F(ObjectModel, InactiveNodeDefersCreationUntilActivated) {
  Node& parent = scene.CreateNode("parent");
  parent.SetActive(false);
  // The child's own switch is on, but its parent is off, so its component gets no hooks until the
  // parent is activated.
  Node& child = scene.CreateNode("child", &parent);
  AddRecorder(child, "c");
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:create", "c:enable"}));
}

TEST_F(ObjectModel, BehavioursRunInCreationOrder) {
  Node& a = scene.CreateNode("a");
  Node& b = scene.CreateNode("b");
  // The component on `b` is added first although `a` is the older node: the order follows the
  // components, not their nodes.
  AddRecorder(b, "first");
  AddRecorder(a, "second");
  journal.clear();
  world.Step(1.0f / 60);
  // Each hook runs for both behaviours before the next kind of hook begins.
  EXPECT_EQ(journal, (std::vector<std::string>{"first:start", "second:start", "first:frame", "second:frame",
                                               "first:after", "second:after"}));
}

TEST_F(ObjectModel, RemovalAtEndOfFrameKeepsTheNodeForTheRestOfTheFrame) {
  Node& n = scene.CreateNode("doomed");
  Ref<Node> handle(n);
  // Only schedules the removal: the handle and Find still reach the node until the step below has
  // ended.
  n.Remove();
  EXPECT_TRUE(handle);
  EXPECT_EQ(scene.Find("doomed"), &n);
  world.Step(1.0f / 60);
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(scene.Find("doomed"), nullptr);
}

TEST_F(ObjectModel, HandlesReadEmptyForRemovedNodeAndItsDescendantsAndComponents) {
  Node& root = scene.CreateNode("root");
  Node& child = scene.CreateNode("child", &root);
  Recorder& r = AddRecorder(child, "c");
  Ref<Node> childRef(child);
  Ref<Recorder> compRef(r);
  // Removing the root takes the whole subtree with it, and handles to the child and its component
  // read empty without being reset.
  root.RemoveNow();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(scene.NodeCount(), 0);
}

TEST_F(ObjectModel, RemoveAfterWaitsGameSeconds) {
  Node& n = scene.CreateNode("n");
  Ref<Node> h(n);
  n.RemoveAfter(0.5f);
  // 29 frames are about 0.483 s and 31 are about 0.517 s. The 30th, where rounding could fall on
  // either side of 0.5, is not checked by itself.
  world.RunFrames(29, 1.0f / 60);
  EXPECT_TRUE(h);
  world.RunFrames(2, 1.0f / 60);
  EXPECT_FALSE(h);
}

TEST_F(ObjectModel, SpawnRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  Node& outside = scene.CreateNode("outside");
  Node& tmpl = scene.CreateNode("Soldier");
  Node& gun = scene.CreateNode("Gun", &tmpl);
  // Switched off before the recorders are added, so the template itself runs no hooks.
  tmpl.SetActive(false);
  Recorder& body = AddRecorder(tmpl, "body");
  Recorder& hand = AddRecorder(gun, "hand");
  body.target = gun;       // inside the copied hierarchy
  body.peer = hand;        // inside, a component
  hand.target = outside;   // outside: must be kept
  tmpl.layer = 9;
  tmpl.tag = "EnemyCountTag";
  gun.SetLocalPosition({0, 1, 0.5f});

  Node& copy = scene.Spawn(tmpl, Vector3{3, 0, 0}, Quaternion::Identity());
  EXPECT_EQ(copy.name, "Soldier(Clone)");
  // The copy comes out active although its template is inactive and stays so.
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_FALSE(tmpl.ActiveSelf());
  EXPECT_EQ(copy.layer, 9);
  EXPECT_EQ(copy.tag, "EnemyCountTag");
  Node* copyGun = copy.FindChild("Gun");
  ASSERT_NE(copyGun, nullptr);
  EXPECT_EQ(copyGun->LocalPosition(), Vector3(0, 1, 0.5f));
  // The gun's local offset is added to the spawn point: (3, 0, 0) + (0, 1, 0.5).
  EXPECT_EQ(copyGun->Position(), Vector3(3, 1, 0.5f));

  auto* copyBody = copy.GetComponent<Recorder>();
  auto* copyHand = copyGun->GetComponent<Recorder>();
  ASSERT_NE(copyBody, nullptr);
  ASSERT_NE(copyHand, nullptr);
  EXPECT_EQ(copyBody->target.Get(), copyGun);
  EXPECT_EQ(copyBody->peer.Get(), copyHand);
  EXPECT_EQ(copyHand->target.Get(), &outside);
  EXPECT_EQ(copyBody->label, "body");  // values are copied
}

TEST_F(ObjectModel, ReparentingKeepsOrDropsWorldPlacement) {
  Node& parent = scene.CreateNode("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  Node& a = scene.CreateNode("a");
  a.SetPosition({10, 0, 5});
  // With true the world position is kept and the local one is worked out again from the parent's
  // placement.
  a.SetParent(&parent, true);
  EXPECT_NEAR(a.Position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(a.LocalPosition().x, -5.0f, 1e-4f);  // parent's right is world -Z... its forward is +X
  Node& b = scene.CreateNode("b");
  b.SetLocalPosition({0, 0, 1});
  // With false the local (0, 0, 1) is kept, so the node moves in the world: one unit along the
  // parent's forward from x = 10 gives 11.
  b.SetParent(&parent, false);
  EXPECT_NEAR(b.Position().x, 11.0f, 1e-4f);  // parent's forward is +X
  b.SetParent(nullptr, true);
  EXPECT_NEAR(b.Position().x, 11.0f, 1e-4f);
  EXPECT_EQ(b.Parent(), nullptr);
}

TEST_F(ObjectModel, ComponentLookUpWalksAncestorsAndDescendants) {
  Node& root = scene.CreateNode("root");
  Node& mid = scene.CreateNode("mid", &root);
  Node& leaf = scene.CreateNode("leaf", &mid);
  Recorder& top = AddRecorder(root, "top");
  Recorder& low = AddRecorder(leaf, "low");
  // The search upwards begins at the node itself, so `leaf` finds its own component before the
  // root's.
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &low);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &top);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &low);
  leaf.SetActive(false);
  // Inactive nodes are passed over unless the argument is true.
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &low);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(ObjectModel, FindByNameAndTagSkipsInactive) {
  Node& a = scene.CreateNode("Player");
  a.tag = "Player";
  Node& b = scene.CreateNode("Hidden");
  b.tag = "EnemyCountTag";
  b.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), &a);
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(scene.FindIncludingInactive("Hidden"), &b);
  EXPECT_TRUE(world.FindAllWithTag("EnemyCountTag").empty());
}

// The tag list is a pass over the scene's table, not a walk of its tree: the
// table also holds nodes below inactive parents and nodes being removed, and a
// node made persistent leaves it for the persistent scene's.
TEST_F(ObjectModel, TagListAndCountSeeOnlyLiveNodesActiveInTheHierarchy) {
  // The return type is spelled out because the lambda would otherwise deduce a plain Node instead
  // of a reference to the one in the scene.
  const auto tagged = [&](const char* name, Node* parent = nullptr) -> Node& {
    Node& n = scene.CreateNode(name, parent);
    n.tag = "EnemyCountTag";
    return n;
  };
  Node& counted = tagged("Counted");
  Node& hiddenParent = scene.CreateNode("HiddenParent");
  Node& underHidden = tagged("UnderHidden", &hiddenParent);
  hiddenParent.SetActive(false);
  Node& removedParent = tagged("RemovedParent");
  tagged("RemovedChild", &removedParent);
  // Takes RemovedChild along, so neither tagged node may be counted.
  removedParent.RemoveNow();
  Node& kept = tagged("Kept");
  kept.MakePersistent();
  Node& movedIn = tagged("MovedIn");
  // Gives a node a parent after its creation; it must still be listed once.
  movedIn.SetParent(&counted, false);

  std::vector<Node*> listed = scene.FindAllWithTag("EnemyCountTag");
  // Both lists are sorted by address, so the test does not depend on the order in which nodes are
  // found.
  std::sort(listed.begin(), listed.end());
  std::vector<Node*> expected{&counted, &movedIn};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(scene.CountWithTag("EnemyCountTag"), 2);
  EXPECT_EQ(world.FindAllWithTag("EnemyCountTag").size(), 3u) << "the persistent scene's node counts for the world";

  // UnderHidden becomes active through its parent and raises the count from 2 to 3, with no change
  // to the node itself.
  hiddenParent.SetActive(true);
  EXPECT_EQ(scene.CountWithTag("EnemyCountTag"), 3);
  underHidden.tag = "Untagged";
  EXPECT_EQ(scene.CountWithTag("EnemyCountTag"), 2) << "a tag changed at run time is seen at once";
}

TEST_F(ObjectModel, PersistentNodesSurviveSceneLoadsAndListenersHearEveryLoad) {
  int loads = 0;
  world.Scenes().SetBuildList({{"Menu", [](Scene& s) { s.CreateNode("MenuThing"); }},
                               {"Arena", [](Scene& s) { s.CreateNode("ArenaThing"); }}});
  world.Scenes().AddSceneLoadedListener([&](Scene&) { ++loads; });
  Node& keeper = scene.CreateNode("Keeper");
  keeper.MakePersistent();
  // Not persistent, so the load below removes it while Keeper stays.
  Node& loose = world.ActiveScene().CreateNode("Loose");
  Ref<Node> looseRef(loose);
  world.Scenes().LoadScene(1);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
  EXPECT_FALSE(looseRef);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_NE(world.Find("ArenaThing"), nullptr);
  world.Scenes().LoadScene(1);  // a reload counts too
  EXPECT_EQ(loads, 2);
  LogCapture log;
  // The list has only the indexes 0 and 1. An index outside it logs an error and leaves the active
  // scene in place.
  world.Scenes().LoadScene(7);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "SceneManager: LoadScene was asked for scene 7"), 1);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(ObjectModel, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  world.Scenes().SetBuildList({{"Menu", {}}, {"Arena", [](Scene& s) { s.CreateNode("ArenaThing"); }}});
  auto load = world.Scenes().LoadSceneAsync(1);
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  // Starts below any progress value so that the first comparison passes even at 0.
  float last = -1;
  // While activation is held back, progress may not fall from one frame to the next, nor rise
  // above 0.9.
  for (int i = 0; i < 10; ++i) {
    world.Step(1.0f / 60);
    EXPECT_GE(load->progress, last);
    EXPECT_LE(load->progress, 0.9f);
    last = load->progress;
  }
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(world.Find("ArenaThing"), nullptr);
  // The scene is ready and waiting, so a single step after permission finishes the load.
  load->allowSceneActivation = true;
  world.Step(1.0f / 60);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
  EXPECT_NE(world.Find("ArenaThing"), nullptr);
}

TEST_F(ObjectModel, ABackgroundLoadStagesItsSceneWithoutRunningAnyOfIt) {
  int builds = 0;
  world.Scenes().SetBuildList({{"Menu", {}},
                               {"Arena",
                                [&](Scene& s) {
                                  ++builds;
                                  AddRecorder(s.CreateNode("Staged"), "staged");
                                  // Calls MakePersistent inside a staged build, where it must not
                                  // put the node into the persistent scene early.
                                  s.CreateNode("Kept").MakePersistent();
                                }},
                               {"Dock", [&](Scene& s) { AddRecorder(s.CreateNode("Dock"), "dock"); }}});
  // Taken before the load, so that a staged Recorder counted as live would show up as a
  // difference.
  const int behavioursBefore = world.BehaviourCount();
  auto first = world.Scenes().LoadSceneAsync(1);
  first->allowSceneActivation = false;
  world.RunFrames(3);
  // Built off stage: the builder ran, but nothing of it came alive or can be found.
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(world.BehaviourCount(), behavioursBefore);
  EXPECT_EQ(world.Find("Staged"), nullptr);
  EXPECT_EQ(world.Find("Kept"), nullptr) << "a staged node is made persistent by the real build only";
  EXPECT_EQ(world.Scenes().PendingLoad(), first);

  // A second request drops the staged build unheard; the first handle never completes.
  auto second = world.Scenes().LoadSceneAsync(2);
  world.RunFrames(5);
  EXPECT_TRUE(second->isDone);
  EXPECT_FALSE(first->isDone);
  EXPECT_EQ(world.Scenes().PendingLoad(), nullptr);
  // Five frames were run but only two show up for Dock; the others passed before its scene became
  // active. No entry from `staged` appears, not even a destroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"dock:create", "dock:enable", "dock:start", "dock:frame",
                                               "dock:after", "dock:frame", "dock:after"}))
      << "only the activated scene runs, and its hooks run once";

  // A load still in flight when the world ends leaves with it.
  world.Scenes().LoadSceneAsync(1);
  world.Step(1.0f / 60);
  // One build for each of the two requests for Arena; neither was activated, so there was no
  // further build.
  EXPECT_EQ(builds, 2);
}

TEST_F(ObjectModel, EveryObjectIsReleasedWhenTheWorldEnds) {
  // The fixture's own world is already counted here, so the check compares with this number and
  // not with zero.
  int before = ObjectTable::LiveCount();
  {
    World inner;
    Node& n = inner.ActiveScene().CreateNode("n");
    inner.ActiveScene().CreateNode("c", &n).AddComponent<Recorder>();
    inner.PersistentScene().CreateNode("p");
    EXPECT_GT(ObjectTable::LiveCount(), before);
  }
  EXPECT_EQ(ObjectTable::LiveCount(), before);
}

}  // namespace
