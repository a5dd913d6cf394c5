/*
 * Keeps one key per action, decides which actions may not share a key, and moves the choices to
 * and from the preference store. A constant table, indexed by the action's number, supplies the
 * default key, contexts, label and store id. ClashesWith is the one test for a conflict:
 * IsConsistent applies it to the whole record, Rebind tries a change on a copy and keeps it only
 * if the copy passes, and Load uses it to repair what was stored. Load and Defaults return a
 * record without clashes, which Rebind counts on as its starting point.
 */
#include "game/input/KeyBindings.h"

#include "engine/core/Log.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Preferences.h"

namespace Brakka {

using Engine::Key;
namespace Ctx = KeyContext;

namespace {

// In KeyAction's order.
const std::array<KeyActionInfo, KeyActionCount> kInfo = {{
    {"MoveForward", "Move forward", Key::W, Ctx::Always},
    {"MoveBack", "Move back", Key::S, Ctx::Always},
    {"MoveLeft", "Move left", Key::A, Ctx::Always},
    {"MoveRight", "Move right", Key::D, Ctx::Always},
    {"MoveForwardAlt", "Move forward (2nd)", Key::Up, Ctx::Always},
    {"MoveBackAlt", "Move back (2nd)", Key::Down, Ctx::Always},
    {"MoveLeftAlt", "Move left (2nd)", Key::Left, Ctx::Always},
    {"MoveRightAlt", "Move right (2nd)", Key::Right, Ctx::Always},
    {"Run", "Run (hold)", Key::LeftShift, Ctx::OnFoot},
    {"Jump", "Jump", Key::Space, Ctx::OnFoot},
    {"Crouch", "Crouch", Key::C, Ctx::OnFoot},
    {"Reload", "Reload", Key::R, Ctx::OnFoot},
    {"DropWeapon", "Drop weapon", Key::K, Ctx::OnFoot},
    {"Grenade", "Grenade (hold, release)", Key::G, Ctx::OnFoot},
    // The wheel opens wherever the player is, so it may share with nothing.
    {"ChooseWeapon", "Weapon wheel (hold)", Key::P, Ctx::Always},
    {"WeaponKey0", "Weapon key 0 (no slot)", Key::Digit0, Ctx::OnFoot},
    {"WeaponKey1", "Weapon slot 1", Key::Digit1, Ctx::OnFoot},
    {"WeaponKey2", "Weapon slot 2", Key::Digit2, Ctx::OnFoot},
    {"WeaponKey3", "Weapon slot 3", Key::Digit3, Ctx::OnFoot},
    {"WeaponKey4", "Weapon slot 4", Key::Digit4, Ctx::OnFoot},
    {"WeaponKey5", "Weapon slot 5", Key::Digit5, Ctx::OnFoot},
    {"WeaponKey6", "Weapon slot 6", Key::Digit6, Ctx::OnFoot},
    {"WeaponKey7", "Weapon slot 7", Key::Digit7, Ctx::OnFoot},
    {"WeaponKey8", "Weapon slot 8", Key::Digit8, Ctx::OnFoot},
    {"WeaponKey9", "Weapon slot 9", Key::Digit9, Ctx::OnFoot},
    {"CarBrake", "Car brake (hold)", Key::Space, Ctx::InCar},
    {"UseVehicle", "Get in / out of a car", Key::F, Ctx::Always},
    {"Pause", "Pause", Key::Escape, Ctx::Always},
    {"LootTake", "Take loot", Key::E, Ctx::OnFoot},
    {"MedicalKit", "Medical kit", Key::H, Ctx::OnFoot},
    {"ExchangeSlots", "Exchange weapon slots", Key::Q, Ctx::OnFoot},
    {"FreeCursor", "Free the cursor (hold)", Key::LeftAlt, Ctx::Always},
}};

std::string Names(const std::vector<KeyAction>& actions) {
  std::string s;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i > 0) s += i + 1 == actions.size() ? " and " : ", ";
    s += InfoOf(actions[i]).label;
  }
  return s;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// An action past the table, such as KeyAction::Count, gets the first row instead of an
// out-of-bounds read. Rows are found by position alone, so a new action needs its row at the
// matching place; the array would still compile with a row too few, leaving the last one with null
// texts.
const KeyActionInfo& InfoOf(KeyAction action) {
  const auto i = static_cast<size_t>(action);
  return kInfo[i < kInfo.size() ? i : 0];
}

// The id is part of what is stored: renaming one makes Load miss the player's saved key and use
// the default.
std::string KeyBindings::StoreKey(KeyAction action) { return std::string("Key.") + InfoOf(action).id; }

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  for (int i = 0; i < KeyActionCount; ++i) b.keys[static_cast<size_t>(i)] = kInfo[static_cast<size_t>(i)].defaultKey;
  return b;
}

// Two actions clash when they hold the same key and their context bits overlap. Jump (1) and
// CarBrake (2) can both hold Space because 1 & 2 is 0, while UseVehicle (3) put on Space would
// clash with both. Key::None clashes with nothing.
std::vector<KeyAction> KeyBindings::ClashesWith(KeyAction action, Key key) const {
  std::vector<KeyAction> out;
  if (key == Key::None) return out;
  const uint8_t contexts = InfoOf(action).contexts;
  for (int i = 0; i < KeyActionCount; ++i) {
    const auto other = static_cast<KeyAction>(i);
    if (other == action || keys[static_cast<size_t>(i)] != key) continue;
    if ((kInfo[static_cast<size_t>(i)].contexts & contexts) != 0) out.push_back(other);
  }
  return out;
}

// Key::None is tested separately because ClashesWith reports no clash for it; an action without a
// key makes the record inconsistent.
bool KeyBindings::IsConsistent() const {
  for (int i = 0; i < KeyActionCount; ++i) {
    const auto a = static_cast<KeyAction>(i);
    if (Get(a) == Key::None || !ClashesWith(a, Get(a)).empty()) return false;
  }
  return true;
}

RebindResult KeyBindings::Rebind(KeyAction action, Key key) {
  RebindResult r;
  const char* label = InfoOf(action).label;
  if (key == Key::None) {
    r.outcome = RebindResult::Outcome::Refused;
    r.message = "That key cannot be bound";
    return r;
  }
  const Key old = Get(action);
  if (key == old) {
    r.message = std::string(label) + " stays on " + std::string(Engine::KeyLabel(key));
    return r;
  }
  r.others = ClashesWith(action, key);
  KeyBindings next = *this;
  next.Set(action, key);
  // Each displaced action gets the same old key. Jump rebound to C sends Crouch to Space, which it
  // may share with CarBrake. CarBrake rebound to W would send MoveForward to Space, where it meets
  // Jump, so that rebind is refused.
  for (KeyAction o : r.others) next.Set(o, old);
  const std::string keyText(Engine::KeyLabel(key));
  const std::string oldText(Engine::KeyLabel(old));
  if (!next.IsConsistent()) {
    // Only a swap can get here: the old key is someone else's in the others' context.
    std::vector<KeyAction> blockers;
    // The copy already holds the swap, so this finds who else sits on the old key and names them
    // in the message.
    for (KeyAction o : r.others)
      for (KeyAction b : next.ClashesWith(o, old))
        if (b != action) blockers.push_back(b);
    r.outcome = RebindResult::Outcome::Refused;
    r.message = keyText + " is " + Names(r.others) + "'s key, and moving it to " + oldText + " would clash with " +
                Names(blockers) + ": choose another key";
    return r;
  }
  *this = next;
  if (r.others.empty()) {
    r.outcome = RebindResult::Outcome::Bound;
    r.message = std::string(label) + " is now on " + keyText;
  } else {
    r.outcome = RebindResult::Outcome::Swapped;
    r.message = keyText + " was " + Names(r.others) + "'s key: " + (r.others.size() > 1 ? "they move" : "it moves") +
                " to " + oldText;
  }
  return r;
}

// Counts up from WeaponKey0, so the ten enumerators must stay contiguous and in digit order.
std::vector<Key> KeyBindings::WeaponKeys() const {
  std::vector<Key> out;
  for (int d = 0; d <= 9; ++d) out.push_back(Get(static_cast<KeyAction>(static_cast<int>(KeyAction::WeaponKey0) + d)));
  return out;
}

// Reads all entries over the defaults first and only then looks for clashes; judged halfway, an
// entry could seem to clash with a default that a later entry is about to replace.
KeyBindings KeyBindings::Load(const Engine::Preferences& store) {
  KeyBindings b = Defaults();
  const KeyBindings defaults = Defaults();
  // A value no key name can be: tells "not a string" from any stored text.
  constexpr std::string_view kNotText = "\x01";
  for (int i = 0; i < KeyActionCount; ++i) {
    const auto a = static_cast<KeyAction>(i);
    const std::string storeKey = StoreKey(a);
    if (!store.HasKey(storeKey)) continue;
    const std::string fallback = "; " + std::string(InfoOf(a).label) + " falls back to " +
                                 std::string(Engine::KeyName(defaults.Get(a)));
    const std::string text = store.GetString(storeKey, kNotText);
    if (text == kNotText) {
      Engine::Log::Warning("KeyBindings: " + Quoted(storeKey) + " holds a number, not a key name" + fallback);
      continue;
    }
    const Key k = Engine::KeyFromName(text);
    if (k == Key::None) {
      Engine::Log::Warning("KeyBindings: " + Quoted(storeKey) + " holds " + Quoted(text) + ", which names no key" +
                           fallback);
      continue;
    }
    b.Set(a, k);
  }
  // A hand-edited file may put two actions on one key: the later one gives way.
  for (int i = 0; i < KeyActionCount; ++i) {
    const auto a = static_cast<KeyAction>(i);
    std::vector<KeyAction> earlier;
    for (KeyAction o : b.ClashesWith(a, b.Get(a)))
      if (static_cast<int>(o) < i) earlier.push_back(o);
    // An action already on its default has nothing to fall back to. With Jump kept on C and Crouch
    // on its default C, Crouch is skipped here, the clash remains, and the check after the loop
    // resets every key.
    if (earlier.empty() || b.Get(a) == defaults.Get(a)) continue;
    Engine::Log::Warning("KeyBindings: " + Quoted(StoreKey(a)) + " puts " + InfoOf(a).label + " on " +
                         std::string(Engine::KeyName(b.Get(a))) + ", which is already " + Names(earlier) + "'s; " +
                         InfoOf(a).label + " falls back to " + std::string(Engine::KeyName(defaults.Get(a))));
    b.Set(a, defaults.Get(a));
  }
  if (!b.IsConsistent()) {
    Engine::Log::Warning("KeyBindings: the kept keys clash even after falling back; every key is back to its default");
    return defaults;
  }
  return b;
}

// Actions still on their defaults are written too, so afterwards a changed default in the table no
// longer reaches this player.
bool KeyBindings::Save(Engine::Preferences& store) const {
  for (int i = 0; i < KeyActionCount; ++i) {
    const auto a = static_cast<KeyAction>(i);
    store.SetString(StoreKey(a), Engine::KeyName(Get(a)));
  }
  return store.Save();
}

// Records already in memory are not touched; the caller has to take over the returned one.
KeyBindings KeyBindings::RestoreDefaults(Engine::Preferences& store) {
  for (int i = 0; i < KeyActionCount; ++i) store.DeleteKey(StoreKey(static_cast<KeyAction>(i)));
  store.Save();
  return Defaults();
}

}  // namespace Brakka
