#pragma once
// The game's window: creation, messages, size and full-screen state.
namespace qvxcore {

class CWindowSystem {
 public:
  CWindowSystem();
  virtual ~CWindowSystem();
  CWindowSystem(const CWindowSystem&) = delete;
  CWindowSystem& operator=(const CWindowSystem&) = delete;
};

}  // namespace qvxcore
