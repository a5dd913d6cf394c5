#pragma once
// Identity for everything that lives in a scene (nodes and components). Each
// object takes a slot in one process-wide table; a slot's generation changes when
// its object is removed, so handles (Ref<T>) can tell a live object from a gone one.
#include <cstdint>
#include <vector>

namespace Engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  /// A copy is a new object with its own identity.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId Id() const { return id_; }
  /// False once the object has been removed (its memory may still be held until
  /// the end of the frame, but nothing should use it).
  bool IsAlive() const;

 protected:
  /// Ends the object's identity early: every handle to it reads empty from now on.
  void ReleaseId();

 private:
  ObjectId id_;
};

namespace ObjectTable {
namespace detail {
struct Slot {
  uint32_t generation = 1;
  Object* object = nullptr;
};
// Constant-initialised (an empty vector), so objects made during static
// initialisation elsewhere still find it.
extern std::vector<Slot> g_slots;
}  // namespace detail

/// One bounds check and one compare: handles call it on every Get().
inline bool IsAlive(ObjectId id) {
  return id.generation != 0 && id.index < detail::g_slots.size() &&
         detail::g_slots[id.index].generation == id.generation;
}
Object* Find(ObjectId id);
/// Live objects right now; for leak checks in tests.
int LiveCount();
}  // namespace ObjectTable

}  // namespace Engine
