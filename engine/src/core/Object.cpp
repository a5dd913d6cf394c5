/*
 * Gives each Object an index and generation as its id by claiming a slot in one shared table, so
 * an id left over from a destroyed object no longer matches once its slot is reused. Released
 * indices go on a stack and are handed out again before the table grows.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

std::vector<ObjectTable::detail::Slot> ObjectTable::detail::g_slots;

namespace {
using ObjectTable::detail::Slot;
struct Table {
  std::vector<Slot>& slots = ObjectTable::detail::g_slots;
  std::vector<uint32_t> free;
  int live = 0;
};
Table& GetTable() {
  static Table table;
  return table;
}

ObjectId Allocate(Object* o) {
  Table& t = GetTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = o;
  ++t.live;
  return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Allocate(this)) {}
// A copy claims its own slot; with a shared id, one destructor would release the other object's
// entry.
Object::Object(const Object&) : id_(Allocate(this)) {}
Object::~Object() { ReleaseId(); }

bool Object::IsAlive() const { return !id_.IsNull(); }

void Object::ReleaseId() {
  if (id_.IsNull()) return;
  Table& t = GetTable();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // On wrap-around the generation becomes 1, never 0.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id_.index);
  --t.live;
  id_ = {};
}

Object* ObjectTable::Find(ObjectId id) { return IsAlive(id) ? GetTable().slots[id.index].object : nullptr; }

int ObjectTable::LiveCount() { return GetTable().live; }

}  // namespace Engine
