#pragma once
// What the effect classes share when they read their Properties: attribute
// look-ups without regard to case, the three-call error log, and loading a
// bare model mesh or a model's placement from a model file.
#include <string>

#include "TiXml/TiXml.h"
#include "qvxcore/Mesh.h"
#include "qvxmath/Mat4.h"

namespace qvxcore {
class CRenderSystem;
}

namespace qvxgame {
class CGameCore;
class CBaseGeometryObject;
class CStaticObject3D;
}  // namespace qvxgame

namespace effectkeys {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name);
// Each keeps "out" when the attribute is missing; true when it was read.
bool ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out);
bool ReadInt(const TiXmlElement* e, const wchar_t* name, int& out);
bool ReadText(const TiXmlElement* e, const wchar_t* name, std::wstring& out);
// The first child element of that name (any case); null when none.
const TiXmlElement* Child(const TiXmlElement* e, const wchar_t* name);

// The game core an effect works with: its own, else the game's (scenes
// made at start-up hand their effects none).
qvxgame::CGameCore* CoreOf(qvxgame::CGameCore* own);
// The render system to draw with: the core's, else the active one.
qvxcore::CRenderSystem* RenderOf(qvxgame::CGameCore* own);

// Whether two names are equal without regard to case.
bool SameName(const std::wstring& a, const std::wstring& b);

// Logs an error entry with the source place.
void LogError(const char* file, int line, const wchar_t* text);

// Loads the sub-object "name" of a model file into "mesh" with its
// textures, the mesh keeping the sub-object's transform. False (the mesh
// empty) when the model does not load.
bool LoadMesh(qvxgame::CGameCore* core, const std::wstring& file, const std::wstring& name, int flags,
              qvxcore::CMesh& mesh);
// The placement of a sub-object in a model file; false when the file or the
// sub-object is missing.
bool GetMatrixTransform(const std::wstring& file, const std::wstring& name, qvxmath::Mat4& out);

// The effect stands where the model's file puts the model, and the model
// at the effect's origin: the effect's location becomes the model's
// placement from its file, the model's own placement the identity.
void AdoptModelPlacement(qvxgame::CBaseGeometryObject& effect, qvxgame::CStaticObject3D& model);

// Hands every part of a mesh to the draw hook, as a model draws itself.
void SubmitMesh(const void* owner, const qvxcore::CMesh& mesh, const qvxmath::Mat4& transform, float alpha,
                bool render2D);

qvxmath::Mat4 ToMat4(const qvxcore::SMatrix& m);
qvxcore::SMatrix ToSMatrix(const qvxmath::Mat4& m);

// Shortest duration, period or interval taken from data: a zero or negative
// one would keep a timer loop from ever ending.
inline constexpr float kMinDuration = 0.01f;
inline float AtLeastMinDuration(float t) { return t > kMinDuration ? t : kMinDuration; }

}  // namespace effectkeys
