/*
 * Keeps a list of slots, each leading to an object pointer that may be null, and loads or deletes
 * them together; one failed load does not stop the rest.
 */
#include "MemControlDe.h"

#include "qvxcore/Log.h"

bool CMemControl::Holds(const void* address) const {
  for (const SSlot& slot : mSlots)
    if (slot.Address == address) return true;
  return false;
}

bool CMemControl::LoadAll(int flags) {
  bool ok = true;
  for (const SSlot& slot : mSlots) {
    qvxgame::CBaseObject* object = slot.Get();
    if (object == nullptr) continue;
    if (!object->Load(flags)) {
      KEST_LOG_ERROR(L"failed texture load");
      ok = false;
    }
  }
  return ok;
}

void CMemControl::DeleteAll() {
  for (const SSlot& slot : mSlots) slot.Delete();
}
