#pragma once
// Whoever counts the grenades the player carries (the loot layer's weapon
// manager). The touch grenade button asks it before a throw and takes one grenade
// for each throw that started; the count itself, its display and its pick-ups
// belong to the implementer.
namespace Brakka {

class GrenadeStock {
 public:
  virtual int GrenadeCount() const = 0;
  virtual void SetGrenadeCount(int count) = 0;

 protected:
  ~GrenadeStock() = default;
};

}  // namespace Brakka
