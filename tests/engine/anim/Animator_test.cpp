/*
 * Steps a real World frame by frame and checks what an Animator does with its controller: events,
 * transitions, parameters, logged mistakes, copied or removed nodes, and the IK pass. A test
 * builds an AnimatorController in code, hands it to an Animator through the AddComponent lambda,
 * steps the world, then reads the animator, the bones, the log or Journal(). Handlers sit in
 * behaviours on the same node, and these look the Animator up in OnCreate, so the Animator has to
 * be added first. Journal() is one list for the whole process, which the fixture empties before
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsSystem.h"
#include "engine/fx/ParticleSystem.h"

using namespace Engine;
using Cond = AnimatorCondition::Test;

namespace {

struct Fired {
  std::string name;
  double at;      // game time of the frame that fired it
  Node* node;
  // Memberwise and exact, times included. The test that compares whole entries steps by 0.125,
  // whose multiples a double holds without rounding.
  bool operator==(const Fired&) const = default;
};

// The function-local static outlives each fixture, so entries stay until someone clears them.
std::vector<Fired>& Journal() {
  static std::vector<Fired> journal;
  return journal;
}

/// Records animation events; registers its handlers when created, as gameplay does.
class Recorder : public Behaviour {
 public:
  Recorder() = default;
  // Declaring this constructor suppresses the implicit default one, which is why that is spelled
  // out too. There is no state of its own to copy.
  Recorder(const Recorder& o) : Behaviour(o) {}
  void A() { Note("A"); }
  void B() { Note("B"); }
  void C() { Note("C"); }

 protected:
  void OnCreate() override {
    if (auto* a = GetNode().GetComponent<Animator>()) {
      a->RegisterEvent("A", this, &Recorder::A);
      a->RegisterEvent("B", this, &Recorder::B);
      a->RegisterEvent("C", this, &Recorder::C);
    }
  }

 private:
  // Game time has already advanced when handlers run: an event at 0 in a first step of 0.125 is
  // noted at 0.125, not at 0.
  void Note(const char* n) { Journal().push_back({n, GetWorld().Time().gameTime, &GetNode()}); }
};

// Drops time and node, for tests that check only which events fired and in what order.
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const Fired& f : Journal()) out.push_back(f.name);
  return out;
}

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    world.Time().maxFrameDelta = 10;  // single long steps cross whole loops
  }

  // Adds the Animator before the Recorder, which would otherwise find none and register nothing.
  Animator& Make(std::shared_ptr<AnimatorController> c, const char* name = "Player") {
    Node& n = world.ActiveScene().CreateNode(name);
    Animator& a = n.AddComponent<Animator>([&](Animator& an) { an.controller = c; });
    n.AddComponent<Recorder>();
    return a;
  }

  // gtest builds a new fixture for each test, so nodes, modules and game time start afresh here;
  // statics do not.
  World world;
};

TEST_F(AnimatorTest, EventsFireOnceEachInTimeOrderAtTheirTimes) {
  auto c = std::make_shared<AnimatorController>();
  // Listed out of order on purpose; an event exactly at a frame's end fires in that frame.
  c->AddState("Jump", 1.0f).Event(0.5f, "B").Event(0.0f, "A").Event(0.875f, "C");
  Make(c);

  // Sixteen steps of 0.125 make 2 s, twice the length of the state. It does not loop, so the
  // second half must add nothing to the journal.
  for (int i = 0; i < 16; ++i) world.Step(0.125f);
  const std::vector<Fired> expected = {{"A", 0.125, Journal()[0].node},
                                       {"B", 0.5, Journal()[0].node},
                                       {"C", 0.875, Journal()[0].node}};
  EXPECT_EQ(Journal(), expected);
}

TEST_F(AnimatorTest, LoopingStateFiresEveryLoopAndInOrderAcrossTheWrap) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", 1.0f, true).Event(0.25f, "A").Event(0.75f, "B");
  Animator& a = Make(c);

  for (int i = 0; i < 8; ++i) world.Step(0.25f);  // two whole loops
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A", "B"}));

  // One step from half way through to half way through the next loop: B is
  // crossed before the wrap, A after it.
  Journal().clear();
  // The state lasts 1 s, so 0.5 is also 0.5 s. The step then covers 0.5 to 1.5, with B at 0.75 and
  // A of the next loop at 1.25.
  a.Play("Walk", 0, 0.5f);
  world.Step(1.0f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
  // The time of a looping state keeps its whole loops instead of wrapping to 0.5.
  EXPECT_FLOAT_EQ(a.CurrentState().normalizedTime, 1.5f);
}

TEST_F(AnimatorTest, TriggerRunsOneTransitionAndIsConsumedThenExitTimeReturns) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Jump");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Jump", 0.5f);
  // A name alone tests that a trigger or bool is set. Parameters and states are named separately,
  // so both may be called "Jump".
  c->AddTransition("Idle", "Jump").When("Jump");
  // Exit time is a fraction of the state, not seconds: 1.0 here means the end of a 0.5 s state.
  c->AddTransition("Jump", "Idle").ExitTime(1.0f);
  Animator& a = Make(c);

  world.Step(0.125f);
  a.SetTrigger("Jump");
  world.Step(0.125f);
  EXPECT_TRUE(a.CurrentState().IsName("Jump"));
  EXPECT_FALSE(a.IsTriggerSet("Jump"));

  // Set again while no transition of the Jump state tests it: it waits.
  a.SetTrigger("Jump");
  world.Step(0.125f);
  world.Step(0.125f);
  world.Step(0.125f);
  EXPECT_TRUE(a.CurrentState().IsName("Jump"));
  // The frame that entered Jump advanced it as well, so four steps of 0.125 have run and 0.5 / 0.5
  // gives 1.0. The exit time is tested before a frame advances, so the state is left one step
  // later.
  EXPECT_FLOAT_EQ(a.CurrentState().normalizedTime, 1.0f);
  EXPECT_TRUE(a.IsTriggerSet("Jump"));

  world.Step(0.125f);  // exit time reached: back to Idle
  // The trigger still waits and would satisfy Idle -> Jump at once, yet the step stops in Idle: it
  // does not chain a second transition.
  EXPECT_TRUE(a.CurrentState().IsName("Idle"));
  world.Step(0.125f);  // the waiting trigger now runs Idle -> Jump, once
  EXPECT_TRUE(a.CurrentState().IsName("Jump"));
  EXPECT_FALSE(a.IsTriggerSet("Jump"));
}

// Each row gives a transition its conditions and the three parameter values, and says whether one
// step must take it. The number in a condition is its threshold; the bool tests have no use for it
// and pass 0.
TEST_F(AnimatorTest, ConditionsDecideTransitions) {
  struct Case {
    const char* label;
    std::vector<AnimatorCondition> conditions;
    float forward;
    int mode;
    bool run;
    bool moves;
  } cases[] = {
      {"float greater, above", {{"Forward", Cond::Greater, 0.5f}}, 0.6f, 0, false, true},
      {"float greater, equal", {{"Forward", Cond::Greater, 0.5f}}, 0.5f, 0, false, false},
      {"float less, below", {{"Forward", Cond::Less, 0.5f}}, 0.4f, 0, false, true},
      {"float less, above", {{"Forward", Cond::Less, 0.5f}}, 0.7f, 0, false, false},
      {"int equals", {{"WeaponMode", Cond::Equals, -1}}, 0, -1, false, true},
      {"int equals, other", {{"WeaponMode", Cond::Equals, -1}}, 0, 0, false, false},
      {"int not equal", {{"WeaponMode", Cond::NotEqual, 0}}, 0, -1, false, true},
      {"int greater", {{"WeaponMode", Cond::Greater, 0}}, 0, 1, false, true},
      {"int less, equal", {{"WeaponMode", Cond::Less, 0}}, 0, 0, false, false},
      {"bool true", {{"IsRun", Cond::True, 0}}, 0, 0, true, true},
      {"bool true, false", {{"IsRun", Cond::True, 0}}, 0, 0, false, false},
      {"bool false", {{"IsRun", Cond::False, 0}}, 0, 0, false, true},
      {"all must hold", {{"IsRun", Cond::True, 0}, {"Forward", Cond::Greater, 0.3f}}, 0.2f, 0, true, false},
      {"all hold", {{"IsRun", Cond::True, 0}, {"Forward", Cond::Greater, 0.3f}}, 0.4f, 0, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward").AddInt("WeaponMode").AddBool("IsRun");
    c->AddState("Idle", 1.0f, true);
    c->AddState("Run", 1.0f, true);
    // Replaces the transition's whole list directly, so a row can hold several conditions without
    // chaining When().
    c->AddTransition("Idle", "Run").conditions = k.conditions;
    Animator& a = Make(c);
    a.SetFloat("Forward", k.forward);
    a.SetInt("WeaponMode", k.mode);
    a.SetBool("IsRun", k.run);
    world.Step(0.1f);
    EXPECT_EQ(a.CurrentState().IsName("Run"), k.moves);
    // The rows share one world, so the node goes before the next row makes its own. The reference
    // a is dead from here on.
    a.GetNode().RemoveNow();
  }
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("InVehicle");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Drive", 1.0f, true);
  c->AddAnyStateTransition("Drive").When("InVehicle");
  Animator& a = Make(c);
  a.SetBool(Animator::ParameterId("InVehicle"), true);  // the id form addresses the same parameter
  for (int i = 0; i < 4; ++i) world.Step(0.25f);
  EXPECT_TRUE(a.CurrentState().IsName("Drive"));
  // The bool stays true, so the any-state transition matches in every frame. Restarting Drive each
  // time would leave 0.25 here instead of 4 * 0.25 = 1.0.
  EXPECT_FLOAT_EQ(a.CurrentState().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, SetUpMistakesAreLoggedOncePerNameAndNeverCrash) {
  // Comes before the controller is used, so that mistakes reported while the animators are set up
  // are counted too.
  LogCapture log;
  auto c = std::make_shared<AnimatorController>();
  c->name = "Soldier";
  c->AddFloat("Forward").AddTrigger("Die");
  c->AddState("Walk", 1.0f, true).Event(0.5f, "PlayFootstepSound");
  c->AddTransition("Walk", "Nowhere").When("Die");
  // "Speed" is never declared as a parameter, while "Nowhere" above is never added as a state.
  c->AddTransition("Walk", "Walk").When("Speed", Cond::Greater, 1);
  Animator& a = Make(c, "Soldier1");
  Make(c, "Soldier2");  // same controller: its mistakes are not logged again

  // Repeats the same mistakes as per-frame game code would; the counts below still expect one
  // message for each.
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("Forwrd", 1);
    EXPECT_EQ(a.GetFloat("Forwrd"), 0.0f);
    a.SetBool("Forward", true);
    // The call passes only an id, yet the message checked below names 'Dye', so an id can be
    // turned back into its text.
    a.SetTrigger(Animator::ParameterId("Dye"));
  }
  for (int i = 0; i < 4; ++i) world.Step(0.5f);  // the footstep event fires twice per animator

  EXPECT_EQ(log.CountContaining(LogLevel::Error, "'Nowhere'"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "unknown parameter 'Speed'"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "node 'Soldier1' has no parameter 'Forwrd'"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "parameter 'Forward' of node 'Soldier1' is a Float, not a Bool"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "has no parameter 'Dye'"), 1);
  // The event falls at 0.5 and 1.5 s on both animators, four times in all, but each animator warns
  // once.
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no handler for the animation event 'PlayFootstepSound'"), 2);

  Node& bare = world.ActiveScene().CreateNode("Parachute01");
  // Without a controller, setters do nothing, getters give the default and the state has an empty
  // name. All these calls and the step share one error.
  Animator& none = bare.AddComponent<Animator>();
  none.SetBool("open", true);
  EXPECT_FALSE(none.GetBool("open"));
  EXPECT_EQ(none.CurrentState().name, "");
  world.Step(0.1f);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "node 'Parachute01' has no controller"), 1);
}

TEST_F(AnimatorTest, SpawnedCopyCallsItsOwnHandlersOnce) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Attack", 1.0f).Event(0.0f, "A");
  Node& original = world.ActiveScene().CreateNode("Zombie");
  original.AddComponent<Animator>([&](Animator& an) { an.controller = c; });
  original.AddComponent<Recorder>();
  world.Step(0.1f);
  ASSERT_EQ(Journal().size(), 1u);

  // The copy carries the registered handler, remapped to its own Recorder,
  // whose OnCreate registers it again: it must still fire once, on the copy.
  Node& copy = world.ActiveScene().Spawn(original);
  Journal().clear();
  // The original is already 0.1 s into a state that does not loop, past its event at 0, so the
  // single entry has to come from the copy, which starts from the beginning.
  world.Step(0.1f);
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0].node, &copy);
}

/// Removes its own node from the first event it handles.
class SelfRemover : public Behaviour {
 public:
  // Static because the count must be readable after the instance has gone with its node. It also
  // survives from test to test, so it is reset before use.
  static inline int calls = 0;
  void Handle() {
    // Counted first: nothing in this object may be touched once RemoveNow has run.
    ++calls;
    GetNode().RemoveNow();
  }

 protected:
  void OnCreate() override {
    auto* a = GetNode().GetComponent<Animator>();
    a->RegisterEvent("A", this, &SelfRemover::Handle);
    a->RegisterEvent("B", this, &SelfRemover::Handle);
  }
};

TEST_F(AnimatorTest, HandlerThatRemovesItsNodeStopsTheRemainingEvents) {
  auto c = std::make_shared<AnimatorController>();
  // Both events lie inside the single 0.1 s step, so B is still due when the handler of A removes
  // the node.
  c->AddState("Die", 1.0f).Event(0.0f, "A").Event(0.05f, "B");
  Node& n = world.ActiveScene().CreateNode("Soldier");
  n.AddComponent<Animator>([&](Animator& an) { an.controller = c; });
  n.AddComponent<SelfRemover>();
  SelfRemover::calls = 0;
  Node& other = world.ActiveScene().CreateNode("Other");
  other.AddComponent<Animator>([&](Animator& an) { an.controller = c; });
  other.AddComponent<Recorder>();

  world.Step(0.1f);
  EXPECT_EQ(SelfRemover::calls, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));  // the other animator still played
  // The removed animator has also left the system's list, not just stopped playing.
  EXPECT_EQ(world.GetModule<AnimationSystem>().AnimatorCount(), 1);
}

/// Lights an effect the first time the clip asks: the world's first particle
/// system, so its module is made in the middle of the animation stage.
class Igniter : public Behaviour {
 public:
  void Ignite() {
    GetNode().AddComponent<ParticleSystem>([](ParticleSystem& p) {
      p.playOnEnable = true;
      p.burstCount = 1;
    });
  }

 protected:
  void OnCreate() override { GetNode().GetComponent<Animator>()->RegisterEvent("Ignite", this, &Igniter::Ignite); }
};

/// A module after the animation system that counts its frames.
struct Bystander : Module {
  explicit Bystander(World&) {}
  void Simulate(float, float) override { ++frames; }
  int frames = 0;
};

TEST_F(AnimatorTest, HandlerMayBringANewModuleIntoTheWorld) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Throw", 1.0f).Event(0.0f, "Ignite");
  Node& n = world.ActiveScene().CreateNode("Grenade");
  n.AddComponent<Animator>([&](Animator& an) { an.controller = c; });
  n.AddComponent<Igniter>();
  Bystander& bystander = world.GetModule<Bystander>();
  // FindModule only looks, whereas GetModule creates what is absent; using GetModule here would
  // make the very module the test needs missing.
  ASSERT_EQ(world.FindModule<EffectsSystem>(), nullptr);
  world.RunFrames(3, 0.1f);
  ASSERT_NE(world.FindModule<EffectsSystem>(), nullptr);
  EXPECT_TRUE(n.GetComponent<ParticleSystem>()->IsPlaying());
  // The first frame adds a module while the modules are being run. Three counts for three frames
  // show that the bystander was neither skipped nor run twice.
  EXPECT_EQ(bystander.frames, 3);
}

/// Pulls the left hand toward a goal with a given weight during the IK pass.
class HandReacher : public Behaviour {
 public:
  Vector3 goal;
  Quaternion goalRotation;
  float weight = 0;
  // One entry per call, to show which layers ran the pass and how often.
  std::vector<int> layers;

  void OnAnimationIK(int layer) override {
    layers.push_back(layer);
    auto* a = GetNode().GetComponent<Animator>();
    a->SetIKPosition(IKGoal::LeftHand, goal);
    a->SetIKRotation(IKGoal::LeftHand, goalRotation);
    a->SetIKPositionWeight(IKGoal::LeftHand, weight);
    a->SetIKRotationWeight(IKGoal::LeftHand, weight);
  }
};

TEST_F(AnimatorTest, IKPassMovesTheLeftHandBoneTowardTheGoalByTheWeight) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1.0f, true);
  c->Layer(0).ikPass = true;
  c->AddState("Upper", 1.0f, true, 1);  // layer 1 runs no IK pass
  Node& player = world.ActiveScene().CreateNode("Player");
  player.SetPosition({10, 0, 0});
  Node& arm = world.ActiveScene().CreateNode("Arm", &player);
  Node& hand = world.ActiveScene().CreateNode("LeftHand", &arm);
  // Arm sits at the player's origin, so the hand starts at (10, 1, 0) in the world. No state has a
  // clip, so that is the pose the pull starts from.
  hand.SetLocalPosition({0, 1, 0});
  player.AddComponent<Animator>([&](Animator& an) {
    an.controller = c;
    an.leftHandBone = "LeftHand";
  });
  HandReacher& reach = player.AddComponent<HandReacher>([](HandReacher& r) {
    r.goal = {12, 1, 0};
    r.goalRotation = Quaternion::Euler(0, 90, 0);
    r.weight = 0.5f;
  });

  // Twice: each pass pulls from the animated pose, not from the last pass's result.
  for (int i = 0; i < 2; ++i) {
    world.Step(0.1f);
    EXPECT_NEAR(hand.Position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(hand.Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.Rotation().EulerAngles().y, 45.0f, 1e-2f);
  }
  EXPECT_EQ(reach.layers, (std::vector<int>{0, 0}));

  reach.weight = 1;
  world.Step(0.1f);
  EXPECT_NEAR(hand.Position().x, 12.0f, 1e-4f);
  // Weight 0 has to bring the hand all the way back, with nothing left of the full pull before it.
  reach.weight = 0;
  world.Step(0.1f);
  EXPECT_NEAR(hand.Position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(hand.Rotation().EulerAngles().y, 0.0f, 1e-2f);
}

}  // namespace
