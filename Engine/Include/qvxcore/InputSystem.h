#pragma once
// Mouse and keyboard state per frame.
namespace qvxcore {

class CInputSystem {
 public:
  CInputSystem();
  virtual ~CInputSystem();
  CInputSystem(const CInputSystem&) = delete;
  CInputSystem& operator=(const CInputSystem&) = delete;
};

}  // namespace qvxcore
