#include "qvxcore/WindowSystem.h"

namespace qvxcore {

CWindowSystem::CWindowSystem() = default;
CWindowSystem::~CWindowSystem() = default;

}  // namespace qvxcore
