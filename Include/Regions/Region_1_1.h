#pragma once
// The first close-up's tutorial: the click, the journal button, the find,
// and the key that goes from the panel onto the cursor and into the lock.
// While one of its messages is up only the object it talks about takes
// clicks (the journal message blocks everything until the button is used).
#include <string>

#include "Regions/BaseRegion.h"

class CRegion_1_1 : public CBaseRegion {
 public:
  CRegion_1_1() = default;

  int OnAction(const std::wstring& name, int mode) override;
  int OpenTutorial(const std::wstring& name) override;
  void OnPanelItemCleared(const std::wstring& item) override;
};
