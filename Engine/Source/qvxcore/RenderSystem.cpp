#include "qvxcore/RenderSystem.h"

namespace qvxcore {

CRenderSystem::CRenderSystem() = default;
CRenderSystem::~CRenderSystem() = default;

}  // namespace qvxcore
