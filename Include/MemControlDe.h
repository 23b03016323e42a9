#pragma once
// A list of owned object slots: each registered slot is a pointer variable
// of its owner that holds an engine object or null. The objects are loaded
// together and deleted together; the owner keeps using its own variables.
#include <functional>
#include <vector>

#include "qvxgame/BaseObject.h"

class CMemControl {
 public:
  CMemControl() = default;
  ~CMemControl() = default;
  CMemControl(const CMemControl&) = delete;
  CMemControl& operator=(const CMemControl&) = delete;

  // Registers a slot; the same slot is kept once.
  template <class T>
  void Add(T** slot) {
    if (slot == nullptr || Holds(slot)) return;
    mSlots.push_back(SSlot{slot, [slot]() -> qvxgame::CBaseObject* { return *slot; },
                           [slot]() {
                             delete *slot;
                             *slot = nullptr;
                           }});
  }
  // Load(flags) on every object held; each failure is logged ("failed
  // texture load") and makes the result false, the others still load.
  bool LoadAll(int flags);
  // Deletes every object held and empties its slot; the slots stay listed.
  void DeleteAll();
  // Forgets the slots (their objects are not touched).
  void Clear() { mSlots.clear(); }
  int GetCount() const { return static_cast<int>(mSlots.size()); }

 private:
  // The slot's object as the engine base, and its deletion through its own
  // type (the object need not start with its engine base).
  struct SSlot {
    const void* Address;
    std::function<qvxgame::CBaseObject*()> Get;
    std::function<void()> Delete;
  };
  bool Holds(const void* address) const;
  std::vector<SSlot> mSlots;
};
