#pragma once
// Which keyboard key does what: every action of DesktopInput and LootKeys, with
// its default, the contexts it is honoured in, and the player's choices kept in
// the preference store as key names ("Key.Jump": "Space"), never as numbers.
//
// Two actions may share a key only when they are never honoured at the same time:
// Space jumps on foot and brakes in a car. Anything else on one key is a clash.
// Rebinding onto a taken key swaps: the action that had the key gets the rebound
// action's old one, unless that swap would itself clash, in which case the rebind
// is refused and nothing changes (the message says which actions and why).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace Engine {
class Preferences;
}

namespace Brakka {

enum class KeyAction : uint8_t {
  MoveForward, MoveBack, MoveLeft, MoveRight,
  MoveForwardAlt, MoveBackAlt, MoveLeftAlt, MoveRightAlt,
  Run, Jump, Crouch, Reload, DropWeapon, Grenade, ChooseWeapon,
  // DesktopInput's swap list, by position: WeaponKey1 asks for slot 0 ... WeaponKey0 for slot -1 (none).
  WeaponKey0, WeaponKey1, WeaponKey2, WeaponKey3, WeaponKey4,
  WeaponKey5, WeaponKey6, WeaponKey7, WeaponKey8, WeaponKey9,
  CarBrake, UseVehicle, Pause,
  LootTake, MedicalKit, ExchangeSlots, FreeCursor,
  Count  // not an action
};

inline constexpr int KeyActionCount = static_cast<int>(KeyAction::Count);

/// When an action is honoured: on foot, in a car, or both.
namespace KeyContext {
inline constexpr uint8_t OnFoot = 1;
inline constexpr uint8_t InCar = 2;
inline constexpr uint8_t Always = OnFoot | InCar;
}  // namespace KeyContext

struct KeyActionInfo {
  /// The store's key is "Key." followed by this ("Key.Jump").
  const char* id;
  /// What the controls screen calls it.
  const char* label;
  Engine::Key defaultKey;
  uint8_t contexts;
};

const KeyActionInfo& InfoOf(KeyAction action);

/// What a rebind did.
struct RebindResult {
  enum class Outcome : uint8_t { Bound, Unchanged, Swapped, Refused };
  Outcome outcome = Outcome::Unchanged;
  /// The actions that had the key (Swapped) or that stood in the way (Refused).
  std::vector<KeyAction> others;
  /// One line for the screen, e.g. "Space was Jump's key: Jump moves to C".
  std::string message;
};

/// One key per action, as a plain record.
struct KeyBindings {
  std::array<Engine::Key, KeyActionCount> keys{};

  /// Every action on its default key.
  static KeyBindings Defaults();
  /// The bindings kept in `store`. A missing entry is its default without a word;
  /// an entry that is not a key name (a number, an unknown or empty name) falls
  /// back to its default with one warning naming the entry, what it held and the
  /// key used instead; an entry that clashes with an earlier one falls back the
  /// same way, and if even the defaults clash with what was kept, every key goes
  /// back to its default (one warning).
  static KeyBindings Load(const Engine::Preferences& store);
  /// Writes every binding into `store` and saves it (one atomic file write).
  /// False when the store could not save (it logged why).
  bool Save(Engine::Preferences& store) const;
  /// Deletes the kept bindings from `store` (so later default changes reach the
  /// player), saves, and returns the defaults.
  static KeyBindings RestoreDefaults(Engine::Preferences& store);
  /// Store key of an action: "Key." + its id.
  static std::string StoreKey(KeyAction action);

  Engine::Key Get(KeyAction a) const { return keys[static_cast<size_t>(a)]; }
  void Set(KeyAction a, Engine::Key k) { keys[static_cast<size_t>(a)] = k; }

  /// The actions other than `action` that `key` would clash with (see the top).
  std::vector<KeyAction> ClashesWith(KeyAction action, Engine::Key key) const;
  /// True when no two actions clash.
  bool IsConsistent() const;
  /// Puts `action` on `key`, swapping or refusing as described at the top. Key::None
  /// is refused. Leaves the record unchanged unless the outcome is Bound or Swapped.
  RebindResult Rebind(KeyAction action, Engine::Key key);

  /// The ten weapon keys in DesktopInput's swap-list order (digit 0's position first).
  std::vector<Engine::Key> WeaponKeys() const;
};

}  // namespace Brakka
