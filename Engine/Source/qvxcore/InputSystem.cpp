#include "qvxcore/InputSystem.h"

namespace qvxcore {

CInputSystem::CInputSystem() = default;
CInputSystem::~CInputSystem() = default;

}  // namespace qvxcore
