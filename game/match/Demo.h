#pragma once
// The loot list: the panel (on "LootUI") that offers the item the player stands
// on. Enabling it rebuilds its entries from allGames, disabling it clears them; each entry is a copy of
// buttonTemplate (a Button whose first child shows the icon, second the name,
// third the description) and a click on it takes the item. The last entry is
// tinted: yellow when the item would go into a free place, white when it would
// replace what is carried.
//
// A click takes a weapon only: it replaces slot 1's weapon (the old one is left
// on the ground where the item lay), or, for the weapon already in slot 1, reloads
// and consumes the item. Clicks on grenades, kits or the bag, with slot 1 empty,
// or while the game is paused are ignored (the automatic pick-ups take those).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Node;
}

namespace Brakka {

class GunManager;
class WeaponManager;

/// One record of the loot list.
struct Game {
  int ID = -1;
  std::string Name;
  std::string Description;
  Engine::Sprite Icon;
};

class Demo : public Engine::Behaviour {
 public:
  static constexpr Engine::Color FreePlaceColor{1, 0.82f, 0.2f, 0.95f};
  static constexpr Engine::Color ReplaceColor{1, 1, 1, 0.95f};
  /// Canvas units between the tops of two entries.
  static constexpr float EntryStep = 70;

  Engine::Ref<WeaponManager> weaponManager;
  /// Ground item templates by weapon id (entries may be empty).
  std::vector<Engine::Ref<Engine::Node>> Weapon;
  /// The item the player touched last.
  Engine::Ref<Engine::Node> CurrentObject;
  /// Inactive template of one entry.
  Engine::Ref<Engine::Node> buttonTemplate;
  Engine::Ref<Engine::Node> gun1, gun2;
  /// The records shown; at least one (items write the first, the bag the last).
  std::vector<Game> allGames{Game{}};
  /// The entry made last.
  Engine::Ref<Engine::Node> g;
  /// Where entries go; empty puts them under this node.
  Engine::Ref<Engine::Node> content;

  Demo() = default;
  /// Copies the scene values; the copy starts with no entries of its own.
  Demo(const Demo& o)
      : Engine::Behaviour(o),
        weaponManager(o.weaponManager),
        Weapon(o.Weapon),
        CurrentObject(o.CurrentObject),
        buttonTemplate(o.buttonTemplate),
        gun1(o.gun1),
        gun2(o.gun2),
        allGames(o.allGames),
        content(o.content) {}

  void SetArraySize(int val);
  int GetArraySize() const { return static_cast<int>(allGames.size()); }

  /// Rebuilds the entries.
  void Load();
  /// Removes every entry.
  void DestroyAll();
  void ItemClicked(int itemIndex);
  /// Takes the offered weapon `Receive` (see above).
  void pickWeapon(int Receive);

  /// Entries shown now, in order.
  const std::vector<Engine::Ref<Engine::Node>>& Entries() const { return entries_; }
  GunManager* Slot1() const;
  GunManager* Slot2() const;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Color LastEntryColor() const;

  std::vector<Engine::Ref<Engine::Node>> entries_;
};

}  // namespace Brakka
