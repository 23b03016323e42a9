#pragma once
// The type keywords of a scene's effect list, in the order they are tested,
// with what each makes. An effect class registers itself by giving its
// keyword a factory (RegisterEffectClass<CFire>(L"FIRE")); a keyword whose
// class is not built into this program has no factory, and the loader logs
// and skips its entries.
#include <string>
#include <typeinfo>
#include <vector>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CGameCore;
}

using EffectFactory = CBaseEffect* (*)(qvxgame::CGameCore* core);

struct SEffectType {
  std::wstring Keyword;                   // compared without regard to case
  std::wstring FailMessage;               // logged with NameObj when Load fails
  bool ModelNames = false;                // asked for the models it draws itself
  bool Render2D = false;                  // the entry's Render2D is set
  bool IsVideo = false;                   // the entry's IsVideo is set
  bool Creates = true;                    // false for ROTATE, which only turns the entry
  std::wstring ToggleKind;                // developer toggle word, empty when none
  EffectFactory Factory = nullptr;        // null: the class is not available
  const std::type_info* Class = nullptr;  // the class the factory makes (the wrapped one for engine classes)
};

// The table, in test order.
const std::vector<SEffectType>& GetEffectTypes();
// The entry of a keyword (any case); null when it is not a keyword.
const SEffectType* FindEffectType(const std::wstring& keyword);
// Gives a keyword its factory and class; false for an unknown keyword.
bool SetEffectFactory(const std::wstring& keyword, EffectFactory factory, const std::type_info* cls);

template <class T>
CBaseEffect* CreateEffectOf(qvxgame::CGameCore* core) {
  return new T(core);
}
template <class T>
bool RegisterEffectClass(const std::wstring& keyword) {
  return SetEffectFactory(keyword, &CreateEffectOf<T>, &typeid(T));
}
