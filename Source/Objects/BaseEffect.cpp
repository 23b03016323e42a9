/*
 * Gives effects their default answers: no model names are added and no wrapped object is returned.
 */
#include "Objects/BaseEffect.h"

CBaseEffect::CBaseEffect(qvxgame::CGameCore* core) : qvxgame::CBaseGeometryObject(core) {}

CBaseEffect::~CBaseEffect() = default;

void CBaseEffect::GetModelNames(std::vector<std::wstring>&) {}

void* CBaseEffect::GetWrapped(const std::type_info&) { return nullptr; }
