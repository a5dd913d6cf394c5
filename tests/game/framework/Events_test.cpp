/*
 * Pins down the event bus: call order, listener identity, and what happens when the list changes
 * while an event is being raised. Listener objects write their label to a shared journal, and some
 * of their handlers add or remove subscribers from inside the call. The last two tests cover the
 * cost of a raise and the fixed catalogue of global events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/Events.h"
#include "support/AllocationCounterImpl.h"

using namespace Vessik::Core;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

struct Listener {
  Listener(std::string l, std::vector<std::string>* j, Event<>* e) : label(std::move(l)), journal(j), event(e) {}
  std::string label;
  std::vector<std::string>* journal;
  // Handlers that change the list in mid-raise reach the event through this pointer.
  Event<>* event = nullptr;
  // Must be set before HearAndAdd is subscribed and raised; likewise toRemove for
  // HearLeaveAndRemove.
  Listener* toAdd = nullptr;
  Listener* toRemove = nullptr;
  std::vector<int> received;

  void Hear() { journal->push_back(label); }
  void HearAndLeave() {
    journal->push_back(label);
    *event -= Event<>::Listener::Of<&Listener::HearAndLeave>(this);
  }
  void HearLeaveAndRemove() {
    journal->push_back(label);
    *event -= Event<>::Listener::Of<&Listener::HearLeaveAndRemove>(this);
    *event -= Event<>::Listener::Of<&Listener::Hear>(toRemove);
  }
  void HearAndAdd() {
    journal->push_back(label);
    *event += Event<>::Listener::Of<&Listener::Hear>(toAdd);
  }
  void Other() { journal->push_back(label + "-other"); }
  void Take(int v) { received.push_back(v); }
};

struct EventBus : testing::Test {
  std::vector<std::string> journal;
  Event<> event{"Test"};
  Listener a{"a", &journal, &event}, b{"b", &journal, &event}, c{"c", &journal, &event};
  static Event<>::Listener Hear(Listener& l) { return Event<>::Listener::Of<&Listener::Hear>(&l); }
};

TEST_F(EventBus, CallsTheLastSubscriberFirst) {
  event += Hear(a);
  event += Hear(b);
  event.Call();
  // Subscribed a then b, called b then a.
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventBus, DuplicateIsLoggedOnceAndCalledPerCopy) {
  LogCapture log;
  event += Hear(a);
  event += Hear(a);
  // The error is only a warning sign: the second copy is still stored, and one -= takes out one
  // copy, which leaves the other being called.
  EXPECT_EQ(log.Count(LogLevel::Error, "Event duplicate subscription detected: Test"), 1);
  event.Call();
  EXPECT_EQ(journal.size(), 2u);
  event -= Hear(a);
  journal.clear();
  event.Call();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventBus, IdentityIsObjectAndMethod) {
  LogCapture log;
  event += Hear(a);
  event += Event<>::Listener::Of<&Listener::Other>(&a);  // same object, other method
  event += Hear(b);                                     // same method, other object
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  event -= Hear(c);  // never added: nothing changes, nothing logged
  // The three are a with Hear, a with Other and b with Hear; removing the unknown c took none of
  // them.
  EXPECT_EQ(event.SubscriberCount(), 3);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(EventBus, SelfRemovalDuringARaiseStillCallsEveryOtherOnce) {
  event += Hear(a);
  event += Event<>::Listener::Of<&Listener::HearAndLeave>(&b);
  event += Hear(c);
  event.Call();
  // With a, b, c in slots 0, 1, 2 and the walk going from the end, removing b only shifts c, which
  // has already been called. Slot 0 is still next, so a is neither missed nor repeated.
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));
  journal.clear();
  event.Call();
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "a"}));
}

// Two removals in one call shrink the list below the walk's next index: the walk
// must skip the slot that is gone rather than read the stale copy left past the end.
TEST_F(EventBus, RemovingItselfAndOneNotYetCalledSkipsTheRemovedOne) {
  // c is called first from slot 2 and removes itself and b. One entry is left, so the next index,
  // 1, is past the end and only a in slot 0 may still be called.
  c.toRemove = &b;
  event += Hear(a);
  event += Hear(b);
  event += Event<>::Listener::Of<&Listener::HearLeaveAndRemove>(&c);
  event.Call();
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(event.SubscriberCount(), 1);
}

TEST_F(EventBus, AdditionDuringARaiseWaitsForTheNextRaise) {
  b.toAdd = &c;
  event += Hear(a);
  event += Event<>::Listener::Of<&Listener::HearAndAdd>(&b);
  event.Call();
  // c joins at the end while the walk is already heading down to a, so it isn't heard in this
  // raise.
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventBus, PayloadReachesEverySubscriberUnchanged) {
  Event<int> swap{"SwapWeaponRequested"};
  swap += Event<int>::Listener::Of<&Listener::Take>(&a);
  swap += Event<int>::Listener::Of<&Listener::Take>(&b);
  // Negative payloads must pass through untouched, since -1 is a slot value the digit keys can
  // send.
  swap.Call(-1);
  EXPECT_EQ(a.received, std::vector<int>{-1});
  EXPECT_EQ(b.received, std::vector<int>{-1});
  Events::SceneUnload.Call();  // nobody listens: nothing happens
}

TEST_F(EventBus, RaisingAllocatesNothing) {
  // Filled to its final size before any address is taken; growing it later would move the elements
  // and leave the event with stale pointers.
  std::vector<Listener> many(64, Listener{"m", &journal, &event});
  for (auto& l : many) event += Event<>::Listener::Of<&Listener::Other>(&l);
  // Five raises of 64 listeners write 320 entries, so room for 640 keeps the journal from growing
  // while allocations are counted. The label "m-other" is short enough for the small buffer that
  // common standard libraries keep inside a string.
  journal.reserve(64 * 10);
  TestSupport::AllocationCounter counter;
  for (int i = 0; i < 5; ++i) event.Call();
  EXPECT_EQ(counter.Count(), 0u);
}

TEST(EventCatalogue, HoldsTheFiftyEightEventsInOrderWithTheirNames) {
  const char* expected[] = {
      "ApplicationPaused", "ApplicationResumed", "SceneLoaded", "EnemyCreated", "EnemyKilled", "EnemyHeadshot",
      "GamePaused", "GameResumed", "GameFinished", "GameReplay", "GameLoadHomeScene", "SceneUnload",
      "JumpRequested", "CrouchRequested", "FireRequested", "ReloadRequested", "AimActivateRequested",
      "WeaponChooseStartRequest", "WeaponChooseFinishRequest", "SwapWeaponRequested", "DropWeaponRequested",
      "UseVehicleRequested", "GrenadeStartThrowRequest", "GrenadeFinishThrowRequest", "GamePauseRequested",
      "GameResumeRequested", "GameReplayRequested", "GameLoadHomeSceneRequested", "RequestMenu",
      "RequestMenuSettings", "RequestMenuWeapon", "RequestMenuLocation", "RequestMenuDownloading",
      "MenuClickSound", "PlayerAimActivated", "PlayerAimDeactivated", "PlayerStartGrenadeThrow",
      "PlayerFinishGreandeThrow", "PlayerPickedUpWeapon", "PlayerDropWeapon", "PlayerHideWeapon",
      "PlayerShowWeapon", "PlayerChangedWeapon", "PlayerReloaded", "PlayerStand", "PlayerCrouch", "PlayerFire",
      "PlayerDied", "PlayerDetectVehicle", "PlayerUndetectVehicle", "PlayerGetInVehicle", "PlayerGetOutVehicle",
      "PlayerChangedHP", "PlayerBulletHit", "PlayerZombieHit", "ZombieCreated", "ZobmieKilled", "ZombieHeadshot"};
  auto all = Events::All();
  // Must stop the test on a mismatch, because the loop indexes the expected names by the
  // catalogue's size.
  ASSERT_EQ(all.size(), std::size(expected));
  // Names are compared letter for letter and by position, so renaming, inserting or moving an
  // event means changing this list too.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->name, expected[i]) << "entry " << i;
  // Ties a name to its actual object: the loop alone would pass if two events had swapped both
  // name and place.
  EXPECT_EQ(&Events::PlayerDied, all[47]);
}

}  // namespace
