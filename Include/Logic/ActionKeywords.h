#pragma once
// Keyword tables of the action scripts. Tags and Type values compare without
// regard to case; any other word maps to kUnknownKeyword.
#include <cstdint>
#include <string_view>
#include "Platform/Text.h"

inline constexpr int32_t kUnknownKeyword = static_cast<int32_t>(0xff000000u);

enum EActionVerb : int32_t {
  AV_VISIBLE = 0,
  AV_OPEN = 1,
  AV_ADD = 2,
  AV_DELETE = 3,
  AV_RUN = 4,  // "Run", "Start", "Play"
  AV_CURSOR = 5,
  AV_UPDATE = 6,
  AV_VISIBLE_MASK = 7,
  AV_STOP = 8,
  AV_CLOSE = 9,
  AV_RENDER_2D = 10,
  AV_TOP_RENDER = 11,
  AV_SET_TEXT_TIPS = 12,
  AV_OPEN_ALWAYS_PICK = 13,
  AV_SINHRONIZE = 14,
  AV_LOAD_TEXTURE = 15,
  AV_UNKNOWN = kUnknownKeyword,
};

enum EActionType : int32_t {
  AT_OBJ_TRI = 0,
  AT_OBJ = 1,
  AT_SADANIE_SIMPLE = 2,
  AT_SADANIE_COMPLEX = 3,
  AT_MINI_GAME = 4,
  AT_DIALOG = 5,
  AT_BEGIN_ACTION = 6,
  AT_END = 7,
  AT_RUN = 8,
  AT_PREDMET = 9,
  AT_PAUSE = 10,
  AT_CAMERA_MOVE = 11,
  AT_LEVEL = 12,
  AT_ACTION = 13,
  AT_ACTION_E = 14,
  AT_REGION = 15,
  AT_BEG = 16,
  AT_PATH = 17,
  AT_PARTICLE = 18,
  AT_MOVE_TEXTURE = 19,
  AT_ANIM_MODEL_LOOP = 20,
  AT_ROLIK = 21,
  AT_ANIMATION = 22,
  AT_SET_TYPE = 23,
  AT_SET_PREDMET = 24,
  AT_TOP_TEXT = 25,
  AT_AMBIENT_SOUND = 26,
  AT_SOUND = 27,
  AT_MUSIK = 28,
  AT_VIDEO_OBJ = 29,
  AT_MAX_ANIM = 30,
  AT_GAME_PANEL = 31,
  AT_PARTICLE_EFFECT = 32,
  AT_ANIMATION_LIST = 33,
  AT_PAGE = 34,
  AT_MAP_LEVEL = 35,
  AT_MUSIC = 36,
  AT_MORF = 37,
  AT_SADANIE_COMPLEX_KUSOK = 38,
  AT_AMBIENT_SOUND_GROUP = 39,
  AT_TRUNCATE_ALPHA = 40,
  AT_FRAME_ANIM = 41,
  AT_MOVE_SPLINE = 42,
  AT_GLOBAL_AMBIENT_SOUND = 43,
  AT_HINT = 44,
  AT_UNKNOWN = kUnknownKeyword,
};

enum EConditionVerb : int32_t {
  CV_VISIBLE = 0,
  CV_OPEN = 1,
  CV_DELETE = 2,
  CV_EXIST = 3,
  CV_NO_VISIBLE = 4,
  CV_NO_OPEN = 5,
  CV_NO_DELETE = 6,
  CV_NO_EXIST = 7,
  CV_COUNT_REST_KUS = 8,
  CV_CURSOR = 9,
  CV_UPDATE = 10,
  CV_NO_UPDATE = 11,
  CV_REF_QUAL = 12,
  CV_REF_NO_QUAL = 13,
  CV_UNKNOWN = kUnknownKeyword,
};

// The negative condition verbs ("NoVisible", "NoOpen", ...) are their
// positive verb's test inverted: the positive verb, and whether to invert.
// Any other verb is its own positive form.
constexpr int32_t PositiveConditionVerb(int32_t verb, bool& negate) {
  negate = true;
  switch (verb) {
    case CV_NO_VISIBLE:
      return CV_VISIBLE;
    case CV_NO_OPEN:
      return CV_OPEN;
    case CV_NO_DELETE:
      return CV_DELETE;
    case CV_NO_EXIST:
      return CV_EXIST;
    case CV_NO_UPDATE:
      return CV_UPDATE;
    default:
      negate = false;
      return verb;
  }
}

enum EConditionType : int32_t {
  CT_OBJ_TRI = 0,
  CT_OBJ = 1,
  CT_SADANIE_SIMPLE = 2,
  CT_SADANIE_COMPLEX = 3,
  CT_BEGIN_ACTION = 4,
  CT_PREDMET = 5,
  CT_UNKNOWN = kUnknownKeyword,
};

int32_t GetActionVerb(std::wstring_view tag);
int32_t GetActionType(std::wstring_view text);
int32_t GetConditionVerb(std::wstring_view tag);
int32_t GetConditionType(std::wstring_view text);

// Equality that folds only the Latin letters A to Z.
using platform::EqualsNoCase;
// Whether "text" starts with "prefix", folding only A to Z.
using platform::StartsWithNoCase;
