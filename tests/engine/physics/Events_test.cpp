/*
 * Plays small scenes through the real simulation and compares the trigger and contact hooks that
 * arrive with the exact sequence expected. A Recorder must be on a node before the steps that
 * matter, because it holds only what it was sent while attached. Most scenes share the volume
 * built by Zone(), and the steps of 0.02 s set how far things get between checks. Comparing whole
 * lists also catches repeated events, while Count is used where several objects report to one log.
 */
#include "PhysicsTestScene.h"

using namespace PhysicsTest;

namespace {

class PhysicsEvents : public Fixture {
 protected:
  // A trigger volume 2 m wide around the origin, with a recorder on it.
  Recorder& Zone() {
    // Spans x and z from -1 to 1 and y from 0 to 2, so its underside lies level with the top of
    // Floor().
    Node& zone = StaticBox("Zone", {0, 1, 0}, {2, 2, 2}, Layers::IgnoreQueries);
    zone.GetComponent<Collider>()->isTrigger = true;
    return zone.AddComponent<Recorder>();
  }
};

}  // namespace

TEST_F(PhysicsEvents, TriggerReportsEnterAndExitOfAMovingBodyOnBothSides) {
  Recorder& zone = Zone();
  Node& ball = BodyBox("Ball", {-5, 1, 0}, 1, {0.5f, 0.5f, 0.5f});
  Recorder& ballLog = ball.AddComponent<Recorder>();
  auto& rb = *ball.GetComponent<Rigidbody>();
  // With no floor here, gravity would pull the ball below the zone before it got across.
  rb.useGravity = false;
  rb.SetVelocity({5, 0, 0});
  // At 5 m/s the ball moves 0.1 m a step: its centre is at x = -3 now and at x = 3 after the next
  // 60 steps, clear of the zone on either side.
  Steps(20);
  EXPECT_TRUE(zone.events.empty());  // not there yet
  Steps(60);                         // through and out
  EXPECT_EQ(zone.events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(ballLog.events, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
  EXPECT_NEAR(rb.Velocity().x, 5, 1e-3f);  // a trigger blocks nothing
}

TEST_F(PhysicsEvents, TriggerReportsAControllerWalkingInAndOut) {
  Floor();
  Recorder& zone = Zone();
  CharacterController& cc = Controller("Player", {-3, 0, 0}, Layers::Player);
  Recorder& own = cc.GetNode().AddComponent<Recorder>();
  for (int i = 0; i < 60; ++i) {
    cc.Move({0.1f, -0.01f, 0});
    Steps(1);
    // After 26 moves the centre is at x = -0.4, well inside, so only the entry may have been
    // logged.
    if (i == 25) {
      EXPECT_EQ(zone.events, std::vector<std::string>{"Enter:Player"});
    }
  }
  EXPECT_GT(cc.GetNode().Position().x, 2.5f);
  EXPECT_EQ(zone.events, (std::vector<std::string>{"Enter:Player", "Exit:Player"}));
  EXPECT_EQ(own.events, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
}

TEST_F(PhysicsEvents, TriggerSeesAControllerTeleportedByItsNodeAndAsleepBodiesStayInside) {
  Floor();
  Recorder& zone = Zone();
  CharacterController& cc = Controller("Enemy", {-3, 0, 0});
  // Its nearest corner is about 0.64 m from the axis of the controller placed at the origin,
  // outside the 0.5 m radius, so the two do not push each other.
  Node& crate = BodyBox("Crate", {0.7f, 0.5f, 0.7f}, 1, {0.5f, 0.5f, 0.5f});
  Steps(5);
  cc.GetNode().SetPosition({0, 0, 0});  // a navigation agent places it
  Steps(200);                           // the crate falls asleep inside
  EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(zone.Count("Enter:Enemy"), 1);
  EXPECT_EQ(zone.Count("Enter:Crate"), 1);
  EXPECT_EQ(zone.Count("Exit:Crate"), 0);
  cc.GetNode().SetPosition({-3, 0, 0});
  Steps(1);
  EXPECT_EQ(zone.Count("Exit:Enemy"), 1);
}

TEST_F(PhysicsEvents, ShrinkingTheTriggerWithItsNodeScaleReportsTheExit) {
  Recorder& zone = Zone();
  CharacterController& cc = Controller("Player", {0.8f, 0, 0});
  Steps(2);
  ASSERT_EQ(zone.events, std::vector<std::string>{"Enter:Player"});
  // The zone now ends at x = 0.1 while the capsule begins at 0.3, so the overlap ends though
  // neither node moved.
  zone.GetNode().SetLocalScale({0.1f, 1, 0.1f});
  Steps(1);
  EXPECT_EQ(zone.events, (std::vector<std::string>{"Enter:Player", "Exit:Player"}));
  EXPECT_TRUE(cc.IsLive());
}

TEST_F(PhysicsEvents, ContactBeginFiresOnceWhenABodyLandsAndAgainAfterABounce) {
  Node& floor = Floor();
  Recorder& floorLog = floor.AddComponent<Recorder>();
  Node& box = BodyBox("Box", {0, 2, 0});
  Recorder& boxLog = box.AddComponent<Recorder>();
  Steps(60);
  // The box goes on resting on the floor after landing, yet lasting contact adds no further event.
  EXPECT_EQ(boxLog.events, std::vector<std::string>{"Contact:Floor"});
  EXPECT_EQ(floorLog.events, std::vector<std::string>{"Contact:Box"});
  box.GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
  Steps(100);
  EXPECT_EQ(boxLog.Count("Contact:Floor"), 2);
}

TEST_F(PhysicsEvents, ContactsReachTheBodyNodeForAChildCollider) {
  Floor();
  Node& car = MakeNode("Car", {0, 2, 0});
  Node& bumper = MakeNode("Bumper", {0, 2, 0}, &car);
  bumper.AddComponent<BoxCollider>();
  car.AddComponent<Rigidbody>();
  Recorder& carLog = car.AddComponent<Recorder>();
  Recorder& bumperLog = bumper.AddComponent<Recorder>();
  Steps(60);
  EXPECT_EQ(carLog.events, std::vector<std::string>{"Contact:Floor"});
  EXPECT_EQ(bumperLog.events, std::vector<std::string>{"Contact:Floor"});
}

TEST_F(PhysicsEvents, LayersThatDoNotCollidePassThroughAndDoNotTrigger) {
  physics.SetLayerCollision(Layers::Default, Layers::Vehicle, false);
  Floor();
  Recorder& zone = Zone();
  // Moved off its usual layer so that the disabled Default and Vehicle pair alone accounts for the
  // missing entry.
  zone.GetNode().layer = Layers::Default;
  Node& car = BodyBox("Car", {0, 3, 0});
  car.layer = Layers::Vehicle;
  Node& crate = BodyBox("Crate", {5, 3, 0});
  Steps(60);
  EXPECT_LT(car.Position().y, -1);  // fell through the floor
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
  EXPECT_EQ(zone.Count("Enter:Car"), 0);
  EXPECT_FALSE(physics.LayersCollide(Layers::Vehicle, Layers::Default));
}

TEST_F(PhysicsEvents, ABehaviourRemovingTheOtherNodeInItsHookIsSafe) {
  class Eater : public Behaviour {
   public:
    int eaten = 0;
    void OnTriggerEnter(Collider& other) override {
      ++eaten;
      other.GetNode().RemoveNow();
    }
  };
  Node& zone = StaticBox("Zone", {0, 1, 0}, {2, 2, 2});
  zone.GetComponent<Collider>()->isTrigger = true;
  Eater& eater = zone.AddComponent<Eater>();
  Node& ball = BodyBox("Ball", {0, 1, 0});
  // Gives the ball a hook for the same pair, so its node may be removed while its own call is
  // still due.
  ball.AddComponent<Recorder>();
  Steps(3);
  EXPECT_EQ(eater.eaten, 1);
  // The zone is still there but has no Rigidbody; the count shows that the ball's body went with
  // its node.
  EXPECT_EQ(physics.BodyCount(), 0);
}
