#pragma once
// Releases copies of a template (a parachutist, in a match) at a steady pace:
// the first firstDelay game seconds after its first frame, the second one second
// later, then after gaps of 1 or 2 seconds (drawn from the seeded game sequence)
// alternating with gaps of 1 second, for as long as the spawner's object is
// active, or until it has released `maxReleases` copies when that is above 0 (a
// spawner without end makes a match that can never be won). Each copy starts at the template's placement relative to the spawner
// and is then let go at the scene root.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Node;
}

class enemySpawner : public Engine::Behaviour {
 public:
  /// Set in the scene; the release never consults it.
  int totalEmeny = 0;
  /// The template released each time (normally kept inactive).
  Engine::Ref<Engine::Node> Enemys;
  /// Game seconds before the first release.
  float firstDelay = 10;
  /// Copies to release in all; 0 releases for as long as the spawner is active.
  int maxReleases = 0;

  /// Copies released so far.
  int Released() const { return released_; }

  Engine::Routine openAfter(float seconds);
  Engine::Routine openAfter2(float seconds);

  void VisitFields(Engine::FieldVisitor& v) override {
    v("totalEmeny", totalEmeny);
    v("Enemys", Enemys);
    v("firstDelay", firstDelay);
    v("maxReleases", maxReleases);
  }
  void Validate() override;

 protected:
  void OnStart() override;

 private:
  void Release();
  bool AllReleased() const;
  int released_ = 0;
};
