/*
 * Translates the words of the action scripts into numeric codes, using one table each for action
 * verbs, action types, condition verbs and condition types. The four public functions search their
 * own table and return kUnknownKeyword for a word it lacks. The parser decides from that value
 * whether to keep, drop or reinterpret an element.
 */
#include "Logic/ActionKeywords.h"

#include <utility>

namespace {

struct SKeyword {
  const wchar_t* word;
  int32_t code;
};

// The table size is deduced from the array, so a new row needs no count or end marker. The search
// stops at the first match; a second row with the same word would have no effect.
template <size_t N>
int32_t Lookup(const SKeyword (&table)[N], std::wstring_view word) {
  for (const SKeyword& k : table)
    if (EqualsNoCase(word, k.word)) return k.code;
  return kUnknownKeyword;
}

// Run, Start and Play share one code, so the code alone does not tell which was written. The
// parser tries this table before it tests for "if", so a row with that word would turn branches
// into steps.
const SKeyword kActionVerbs[] = {
    {L"Visible", AV_VISIBLE},
    {L"Open", AV_OPEN},
    {L"Add", AV_ADD},
    {L"Delete", AV_DELETE},
    {L"Run", AV_RUN},
    {L"Start", AV_RUN},
    {L"Play", AV_RUN},
    {L"Cursor", AV_CURSOR},
    {L"Update", AV_UPDATE},
    {L"VisibleMask", AV_VISIBLE_MASK},
    {L"Stop", AV_STOP},
    {L"Close", AV_CLOSE},
    {L"Render2D", AV_RENDER_2D},
    {L"TopRender", AV_TOP_RENDER},
    {L"SetTextTips", AV_SET_TEXT_TIPS},
    {L"OpenAlwaysPick", AV_OPEN_ALWAYS_PICK},
    {L"Sinhronize", AV_SINHRONIZE},
    {L"LoadTexture", AV_LOAD_TEXTURE},
};

// Similar words are separate types here: Musik and Music, Action and ActionE, Particle and
// ParticleEffect each have their own code. A step whose type is not in this table is dropped by
// the parser.
const SKeyword kActionTypes[] = {
    {L"ObjTri", AT_OBJ_TRI},
    {L"Obj", AT_OBJ},
    {L"Sadanie_simple", AT_SADANIE_SIMPLE},
    {L"Sadanie_complex", AT_SADANIE_COMPLEX},
    {L"MiniGame", AT_MINI_GAME},
    {L"Dialog", AT_DIALOG},
    {L"BeginAction", AT_BEGIN_ACTION},
    {L"End", AT_END},
    {L"Run", AT_RUN},
    {L"Predmet", AT_PREDMET},
    {L"Pause", AT_PAUSE},
    {L"CameraMove", AT_CAMERA_MOVE},
    {L"Level", AT_LEVEL},
    {L"Action", AT_ACTION},
    {L"ActionE", AT_ACTION_E},
    {L"Region", AT_REGION},
    {L"Beg", AT_BEG},
    {L"Path", AT_PATH},
    {L"Particle", AT_PARTICLE},
    {L"MoveTexture", AT_MOVE_TEXTURE},
    {L"AnimModelLoop", AT_ANIM_MODEL_LOOP},
    {L"Rolik", AT_ROLIK},
    {L"Animation", AT_ANIMATION},
    {L"SetType", AT_SET_TYPE},
    {L"SetPredmet", AT_SET_PREDMET},
    {L"TopText", AT_TOP_TEXT},
    {L"AmbientSound", AT_AMBIENT_SOUND},
    {L"Sound", AT_SOUND},
    {L"Musik", AT_MUSIK},
    {L"VideoObj", AT_VIDEO_OBJ},
    {L"MaxAnim", AT_MAX_ANIM},
    {L"GamePanel", AT_GAME_PANEL},
    {L"ParticleEffect", AT_PARTICLE_EFFECT},
    {L"AnimationList", AT_ANIMATION_LIST},
    {L"Page", AT_PAGE},
    {L"MapLevel", AT_MAP_LEVEL},
    {L"Music", AT_MUSIC},
    {L"Morf", AT_MORF},
    {L"Sadanie_complex_kusok", AT_SADANIE_COMPLEX_KUSOK},
    {L"AmbientSoundGroup", AT_AMBIENT_SOUND_GROUP},
    {L"TruncateAlpha", AT_TRUNCATE_ALPHA},
    {L"FrameAnim", AT_FRAME_ANIM},
    {L"MoveSpline", AT_MOVE_SPLINE},
    {L"GlobalAmbientSound", AT_GLOBAL_AMBIENT_SOUND},
    {L"Hint", AT_HINT},
};

// Visible, Open, Delete, Exist and Update each have a negated form with its own code; Cursor and
// CountRestKus have none.
const SKeyword kConditionVerbs[] = {
    {L"Visible", CV_VISIBLE},
    {L"Open", CV_OPEN},
    {L"Delete", CV_DELETE},
    {L"Exist", CV_EXIST},
    {L"NoVisible", CV_NO_VISIBLE},
    {L"NoOpen", CV_NO_OPEN},
    {L"NoDelete", CV_NO_DELETE},
    {L"NoExist", CV_NO_EXIST},
    {L"CountRestKus", CV_COUNT_REST_KUS},
    {L"Cursor", CV_CURSOR},
    {L"Update", CV_UPDATE},
    {L"NoUpdate", CV_NO_UPDATE},
    {L"RefQual", CV_REF_QUAL},
    {L"RefNoQual", CV_REF_NO_QUAL},
};

// A much shorter list than the action types: Dialog, for example, is valid for a step, but a
// condition of that type is dropped.
const SKeyword kConditionTypes[] = {
    {L"ObjTri", CT_OBJ_TRI},
    {L"Obj", CT_OBJ},
    {L"Sadanie_simple", CT_SADANIE_SIMPLE},
    {L"Sadanie_complex", CT_SADANIE_COMPLEX},
    {L"BeginAction", CT_BEGIN_ACTION},
    {L"Predmet", CT_PREDMET},
};

}  // namespace

// Ask the function that fits the element's role: Open is both an action verb and a condition verb,
// Run both a verb and a type, and each role has its own constants.
int32_t GetActionVerb(std::wstring_view tag) { return Lookup(kActionVerbs, tag); }
int32_t GetActionType(std::wstring_view text) { return Lookup(kActionTypes, text); }
int32_t GetConditionVerb(std::wstring_view tag) { return Lookup(kConditionVerbs, tag); }
int32_t GetConditionType(std::wstring_view text) { return Lookup(kConditionTypes, text); }
