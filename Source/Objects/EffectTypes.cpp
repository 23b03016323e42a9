/*
 * Holds the table that ties each effect keyword to a factory, a class and a few flags describing
 * the effect. The table is built on first use and shared by all lookups, which compare whole
 * keywords without regard to case. SetEffectFactory can replace a factory at run time, but rows
 * are not added or removed, so pointers and references handed out stay valid while the contents
 * behind them may change.
 */
#include "Objects/EffectTypes.h"

#include <cwctype>

#include "Objects/AnimObject3D.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/Blesk.h"
#include "Objects/Derevo.h"
#include "Objects/EffectKeys.h"
#include "Objects/Fire.h"
#include "Objects/FirePart.h"
#include "Objects/Lampa.h"
#include "Objects/LuchiPil.h"
#include "Objects/MaxAnim.h"
#include "Objects/MolniiElektr.h"
#include "Objects/Morfing.h"
#include "Objects/Oblaka.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"
#include "Objects/ROBliki.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMolnia.h"
#include "Objects/ROMoveSpline.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/ROOtragenie.h"
#include "Objects/ROPlavaet.h"
#include "Objects/RORain.h"
#include "Objects/ROSimpleDerevo.h"
#include "Objects/SimpleFrameAnim.h"
#include "Objects/Struya.h"
#include "ParticleEngine/ParticleEffect.h"
#include "Platform/Text.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/VideoObject3D.h"

namespace {

// Scenes are made without a core of their own; the engine's particle
// objects find the emitter list through the core they are given, so they
// get the game's.
template <class T>
CBaseEffect* CreateEngineEffect(qvxgame::CGameCore* core) {
  // A non-null core is passed through as it is; CoreOf substitutes the global one just for null.
  return new CEngineEffect<T>(effectkeys::CoreOf(core));
}

// A row whose class is built into this program.
template <class T>
SEffectType Of(SEffectType e) {
  // Both fields come from the same T, so the two stay in step. typeid objects last for the whole
  // program, so the stored address remains valid.
  e.Factory = &CreateEffectOf<T>;
  e.Class = &typeid(T);
  return e;
}
// A row whose class is an engine class standing in an entry.
template <class T>
SEffectType EngineOf(SEffectType e) {
  // Class records the engine type T, not the CEngineEffect<T> wrapper that the factory creates.
  e.Factory = &CreateEngineEffect<T>;
  e.Class = &typeid(T);
  return e;
}

// The braces fill SEffectType by position and four of the values are bare bools, so a swapped pair
// would still compile. Example: the DEREVO row says that it has model names, is not Render2D, is
// not video and creates an object. Each non-empty message takes one string, the name. ROTATE does
// not go through Of, so it is given no factory or class here, and its Creates flag is false.
std::vector<SEffectType> BuildTable() {
  // Keyword, failure message, model names, Render2D, video, creates, toggle.
  // The keywords and messages are the data's own words, misspellings and all.
  std::vector<SEffectType> t = {
      Of<CFire>({L"FIRE", L"Load object fire name = %s", false, false, false, true, L"fire"}),
      Of<CDerevo>({L"DEREVO", L"Load object derevo name = %s", true, false, false, true, L""}),
      Of<CMolniiElektr>({L"MOLNII_ELEKTR", L"Load object molnii elektr name = %s", true, false, false, true, L""}),
      Of<CLuchiPil>({L"LUCHIPIL", L"Load object luchi pil name = %s", false, false, false, true, L"luchi_pil"}),
      EngineOf<qvxgame::CParticleSystem>(
          {L"PARTICLE", L"Load object particle name = %s", false, false, false, true, L""}),
      Of<CStruya>({L"STRUYA", L"Load object struya name = %s", false, false, false, true, L""}),
      Of<CROMoveTexture>(
          {L"MOVE_TEXTURE", L"Load object move texture name = %s", false, false, false, true, L"move_texture"}),
      Of<COblaka>({L"OBLAKA", L"Load object oblako name = %s", false, false, false, true, L""}),
      Of<CAnimObject3D>({L"ANIMATION3D", L"Load object anim 3d name = %s", false, false, false, true, L"animation3d"}),
      Of<CAnimTexture3D>({L"ANIMTEXTURE3D", L"Load object anim texture 3d name = %s", false, true, false, true, L""}),
      Of<CLampa>({L"LAMPA", L"Load object lampa name = %s", false, true, false, true, L""}),
      Of<CBlesk>({L"BLESK", L"Load object blesk name = %s", false, false, false, true, L""}),
      {L"ROTATE", L"", false, false, false, false, L""},
      Of<CROSimpleDerevo>({L"KACHANIE", L"Load object kachanie name = %s", false, false, false, true, L"kachanie"}),
      Of<CROMoveSpline>(
          {L"MOVE_SPLINE", L"Load object move spline name = %s", true, false, false, true, L"move_spline"}),
      Of<CROAnimTextureLoop>({L"ANIM_TEXTURE_LOOP", L"Load object ROAnimTextureLoop name = %s", false, false, false,
                              true, L"anim_texture_loop"}),
      Of<CROBliki>({L"ROBLIKI", L"Load object ROBliki name = %s", false, false, false, true, L"robliki"}),
      Of<CROModelAnimatoinList>({L"MODEL_ANIMATOIN_LIST", L"Load object ROModelAnimatoinList name = %s", false, false,
                                 false, true, L"model_animation_list"}),
      Of<CROLuchi>({L"LUCHI", L"Load object ROLuchi name = %s", false, false, false, true, L"luchi"}),
      Of<CROAnimModelLoop>(
          {L"ANIM_MODEL_LOOP", L"Load object ROAnimModelLoop name = %s", true, false, false, true, L"anim_model_loop"}),
      Of<CSimpleFrameAnim>(
          {L"FRAME_ANIM", L"Load object CSimpleFrameAnim name = %s", true, false, false, true, L"frame_anim"}),
      Of<CROMolnia>({L"MOLNIA", L"Load object ROMolnia name = %s", true, false, false, true, L"molnia"}),
      Of<CRORain>({L"RAIN", L"Load object RORain name = %s", false, false, false, true, L"rain"}),
      Of<CROOtragenie>({L"OTRAGENIE", L"Load object ROOtragenie name = %s", false, false, false, true, L"otragenie"}),
      Of<CFirePart>({L"FIRE_PART", L"Load object FirePart name = %s", false, false, false, true, L"fire_part"}),
      Of<CROPlavaet>({L"PLAVAET", L"Load object ROPlavaet name = %s", false, false, false, true, L"plavaet"}),
      Of<CROListopad>({L"LISTOPAD", L"Load object ROListopad name = %s", false, false, false, true, L"listopad"}),
      Of<CMaxAnim>({L"MAX_ANIM", L"Load object MaxAnim name = %s", false, false, false, true, L""}),
      EngineOf<qvxgame::CVideoObject3D>({L"VIDEO_OBJ", L"Load object video name = %s", false, true, true, true, L""}),
      EngineOf<ParticleEngine::CParticleEffect>(
          {L"PARTICLE_EFFECT", L"Load object particle effecto name = %s", false, true, false, true, L"particle"}),
      Of<CMorfing>({L"MORFING", L"Load object morfing name = %s", true, false, false, true, L""}),
  };
  return t;
}

std::vector<SEffectType>& Table() {
  // A function-local static is built once, on the first call, even if that call comes during
  // static initialisation. C++ guards the construction between threads but not later changes, so
  // SetEffectFactory must not overlap lookups on other threads.
  static std::vector<SEffectType> table = BuildTable();
  return table;
}

// The entire string has to match, so luchi finds LUCHI and not LUCHIPIL.
bool SameKeyword(const std::wstring& a, const std::wstring& b) { return platform::EqualsNoCase(a, b); }

}  // namespace

const std::vector<SEffectType>& GetEffectTypes() { return Table(); }

// Returns null for an unknown keyword. The pointer leads into the live table, so it also shows a
// factory that is set later.
const SEffectType* FindEffectType(const std::wstring& keyword) {
  for (const SEffectType& e : Table())
    if (SameKeyword(e.Keyword, keyword)) return &e;
  return nullptr;
}

// Returns false, changing nothing, for an unknown keyword and for a row that creates no object,
// such as ROTATE. cls is kept as a pointer, so what it points to must live as long as the table
// uses it, as typeid results do.
bool SetEffectFactory(const std::wstring& keyword, EffectFactory factory, const std::type_info* cls) {
  for (SEffectType& e : Table()) {
    if (!SameKeyword(e.Keyword, keyword)) continue;
    if (!e.Creates) return false;
    e.Factory = factory;
    e.Class = cls;
    return true;
  }
  return false;
}
