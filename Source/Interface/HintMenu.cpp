/*
 * Loads named messages from XML and shows them one at a time in a message box, with an optional
 * arrow pointing at a target. SelectHint chooses a message and ShowAt queues a copy of the
 * request; Update works on the front request alone, filling and placing the box, fading it in,
 * passing input to it and fading it out. All requests share one box and one arrow, so a request is
 * laid out only once it reaches the front. mOpen tells whether the box is open, while the
 * request's State drives the fade. ShowAt does nothing until Load has created the box.
 */
#include "Interface/HintMenu.h"

#include <cmath>
#include <numbers>

#include "Globals.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GUIMessageBox.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ModelAnimation3D.h"
#include "qvxgame/StaticObject3D.h"

CHintMenu* mHintMenu = nullptr;
CHintMenu* mRegionHintMenu = nullptr;
CHintMenu* mMiniGameHintMenu = nullptr;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A null element reads as a missing attribute, so LoadArrow can ask for NameModel before knowing
// whether Object3D exists.
const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
}

// Like the two readers below, leaves the target untouched when the attribute is missing.
// ReadProperties relies on this to keep the defaults a message has inherited.
void ReadString(const TiXmlElement* e, const wchar_t* name, std::wstring& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->ValueUtf8();
}

void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}

void ReadInt(const TiXmlElement* e, const wchar_t* name, int& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->IntValue();
}

void ClearKey(qvxgame::SInitInfoKeyText& key) { key = qvxgame::SInitInfoKeyText(); }

// A model turned to an angle about the vertical axis from its rest pose.
// At rest the arrow's own direction is straight up the screen, so angle 0
// (side 1, vertical code 8) puts the box above its target, the angles of
// side 0 put it to the right and those of side 2 to the left, vertical
// code 0 below and 8 above: the placements the scenes choose for targets
// near the screen's edges keep their boxes on the screen.
void SetAngleAxisY(qvxgame::CBaseGeometryObject& object, float angle) {
  // The rest pose is set first so that the angle counts from it and not from the turn of an
  // earlier placement.
  object.SetDirection3D(qvxmath::Vec3(0.0f, 0.0f, 1.0f), qvxmath::Vec3(0.0f, 1.0f, 0.0f));
  if (angle != 0.0f) object.RotateAxisY(angle);
}

}  // namespace

// Width and height are worked out from the edges and not copied, and they are positive even with
// swapped edges: left 300 and right 100 give a width of 200.
void CopyRect2D(qvxmath::Rect2& destination, const qvxmath::Rect2& source) {
  destination.left = source.left;
  destination.top = source.top;
  destination.right = source.right;
  destination.bottom = source.bottom;
  destination.scaleX = source.scaleX;
  destination.scaleY = source.scaleY;
  destination.width = std::fabs(source.right - source.left);
  destination.height = std::fabs(source.bottom - source.top);
}

CHintMenu::CHintMenu(qvxgame::CGameCore* core) : mCore(core), mRender(core ? core->GetRender() : nullptr) {}

CHintMenu::~CHintMenu() { Clear(); }

// Load calls this first, so a load that fails early leaves an empty menu and not the previous one.
// Pointers obtained from FindHint are invalid afterwards.
void CHintMenu::Clear() {
  mBox.reset();
  mArrowModel.reset();
  mArrowAnim.reset();
  mArrowAnimName.clear();
  mHints.clear();
  mQueue.clear();
  mDefaults = SHintText();
  mArrowLength = 0.0f;
  mOpen = 0;
  mArrowShown = 0;
  mCurrent = SHintRequest();
  mBobEnabled = 0;
  mBobSpeed = 0.0f;
  mBobDistance = 0.0f;
  mBobPhase = 0.0f;
  mDirection = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  mBobBase = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
}

std::wstring CHintMenu::Lookup(const qvxgame::SInitInfoKeyText& key) const {
  qvxgame::CTextManager* texts = mCore ? mCore->GetTextManager() : nullptr;
  return texts ? texts->GetText(key) : std::wstring();
}

// Serves both the shared defaults and each single message; only the attributes present in the
// element overwrite what the hint already holds.
void CHintMenu::ReadProperties(const TiXmlElement* e, SHintText& hint, const std::wstring& section) const {
  ReadString(e, L"ButtonOk", hint.ButtonOk);
  ReadString(e, L"ButtonCancel", hint.ButtonCancel);
  ReadString(e, L"ButtonClose", hint.ButtonClose);
  // A literal text wins over a key. The inherited key is cleared as well, since ReLoadTexts would
  // otherwise replace the literal with the text of that key.
  if (const TiXmlAttribute* a = Attr(e, L"CheckText")) {
    hint.CheckText = a->ValueUtf8();
    ClearKey(hint.CheckKey);
    hint.CheckShown = 1;
  } else if (Attr(e, L"CheckNameText")) {
    ReadTextKeyAttribute(hint.CheckKey, e, section, L"CheckNameText");
    if (!IsTextKeyEmpty(hint.CheckKey)) hint.CheckText = Lookup(hint.CheckKey);
    hint.CheckShown = 1;
  }
  ReadFloat(e, L"MaxLenghtText", hint.MaxLenghtText);
  ReadFloat(e, L"MaxLenghtTitle", hint.MaxLenghtTitle);
  ReadInt(e, L"PerenosText", hint.PerenosText);
  ReadInt(e, L"PerenosTitle", hint.PerenosTitle);
  ReadString(e, L"SoundOpen", hint.SoundOpen);
  ReadString(e, L"SoundClose", hint.SoundClose);
}

// The box is loaded before the messages and the arrow: its default key text is the section for
// their text keys, and LoadArrow takes the model file from it. A missing or broken arrow does not
// make the load fail.
bool CHintMenu::Load(const std::wstring& path) {
  Clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load info hint menu for xml %s", path.c_str());
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || !qvxcore::SameNameNoCase(root->ValueUtf8(), L"HintMenu")) return false;

  const TiXmlElement* boxElement = root->FirstChildElementUpper(L"MessageBox");
  if (!boxElement) {
    KEST_LOG_ERROR(L"No find teg <MessageBox> for xml hint menu");
    return false;
  }
  mBox = std::make_unique<qvxgame::CGUIMessageBox>(mCore);
  if (mBox->Load(boxElement, 3) < 0) {
    mBox.reset();
    KEST_LOG_ERROR(L"Load message box for hint menu.");
    return false;
  }
  const std::wstring section = mBox->GetDefaultKeyText();

  // The defaults must be complete before the loop below, because each message starts as a copy of
  // them.
  if (const TiXmlElement* defaults = root->FirstChildElementUpper(L"DefaultProperty"))
    ReadProperties(defaults, mDefaults, section);

  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"Text", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Text", e)) {
    const TiXmlAttribute* name = Attr(e, L"Name");
    if (!name) continue;
    // Settings are inherited, but wording is not: text, title and their keys are emptied so that a
    // message without them shows none.
    SHintText hint = mDefaults;
    hint.Text.clear();
    hint.Title.clear();
    ClearKey(hint.TextKey);
    ClearKey(hint.TitleKey);
    // A literal Value wins over NameText. Only the second form keeps a key, so only those texts
    // follow a later ReLoadTexts.
    if (const TiXmlAttribute* value = Attr(e, L"Value")) {
      hint.Text = value->ValueUtf8();
    } else if (Attr(e, L"NameText")) {
      ReadTextKey(hint.TextKey, e, section);
      if (!IsTextKeyEmpty(hint.TextKey)) hint.Text = Lookup(hint.TextKey);
    }
    if (const TiXmlAttribute* title = Attr(e, L"Title")) {
      hint.Title = title->ValueUtf8();
    } else if (Attr(e, L"NameTitle")) {
      ReadTextKeyAttribute(hint.TitleKey, e, section, L"NameTitle");
      if (!IsTextKeyEmpty(hint.TitleKey)) hint.Title = Lookup(hint.TitleKey);
    }
    ReadProperties(e, hint, section);
    // A repeated name keeps the first message.
    mHints.emplace(name->ValueUtf8(), std::move(hint));
  }

  if (const TiXmlElement* arrow = root->FirstChildElementUpper(L"Arrow")) LoadArrow(arrow);
  return true;
}

// Sets up a static model or, when Object3D names none, an animation. It needs mBox, so it must run
// after the box has loaded. If the piece cannot be loaded the pointer stays null and PlaceNear
// puts the box straight on the target.
void CHintMenu::LoadArrow(const TiXmlElement* arrow) {
  const TiXmlElement* model = arrow->FirstChildElementUpper(L"Object3D");
  const TiXmlAttribute* modelName = Attr(model, L"NameModel");
  qvxmath::Vec3 lo, hi;
  if (modelName) {
    mArrowModel = std::make_unique<qvxgame::CStaticObject3D>(mCore);
    std::wstring file = mBox->GetModelFile();
    std::wstring sub = modelName->ValueUtf8();
    // Without a model file of the box the name is the file itself.
    if (file.empty()) std::swap(file, sub);
    if (mArrowModel->LoadModel(file, sub, 3, 0)) {
      mArrowModel->SetRender2D(false);
      // The length is the model's extent along z: from -10 to 50 it is 60. PlaceNear keeps the box
      // this far from the target.
      if (mArrowModel->GetAABBox(lo, hi)) mArrowLength = std::fabs(hi.z - lo.z);
    } else {
      mArrowModel.reset();
    }
  } else if (const TiXmlElement* anim = arrow->FirstChildElementUpper(L"Animation3D")) {
    qvxgame::CAnimModelManager* manager = mCore ? mCore->GetAnimModelManager() : nullptr;
    if (!manager) manager = &qvxgame::CAnimModelManager::Default();
    // The file goes in first, because LoadAnimation below is given only the animation's name.
    if (const TiXmlAttribute* file = Attr(anim, L"FileAnim")) manager->Load(file->ValueUtf8());
    if (const TiXmlAttribute* name = Attr(anim, L"NameAnim")) {
      mArrowAnimName = name->ValueUtf8();
      mArrowAnim = std::make_unique<qvxgame::CModelAnimation3D>(mCore);
      if (mArrowAnim->LoadAnimation(mArrowAnimName, 3, 2)) {
        mArrowAnim->GetMesh()->SetAllSmooth(0);
        if (mArrowAnim->GetAABBox(lo, hi)) mArrowLength = std::fabs(hi.z - lo.z);
      } else {
        mArrowAnim.reset();
      }
    }
  }
  // An explicit Width replaces the measured length; without it the measured value stays.
  ReadFloat(arrow, L"Width", mArrowLength);
  if (const TiXmlElement* move = arrow->FirstChildElementUpper(L"Move")) {
    ReadFloat(move, L"Delta", mBobDistance);
    // Only a nonzero Delta turns the arrow's swing on, and Speed is not read without it.
    if (mBobDistance != 0.0f) {
      mBobEnabled = 1;
      ReadFloat(move, L"Speed", mBobSpeed);
    }
  }
}

// An unknown name also clears the earlier selection, so the next ShowAt returns 0 and does not
// repeat an old message.
int CHintMenu::SelectHint(const std::wstring& name) {
  mCurrent.Name.clear();
  if (mHints.find(name) == mHints.end()) return 0;
  mCurrent.Name = name;
  return 1;
}

// The pointer refers into mHints and lasts until the next Load or Clear.
const SHintText* CHintMenu::FindHint(const std::wstring& name) const {
  auto it = mHints.find(name);
  return it == mHints.end() ? nullptr : &it->second;
}

void CHintMenu::PlaySound(const std::wstring& name) const {
  qvxgame::CGameSoundSystem* sound = SoundOf(mCore);
  if (!name.empty() && sound) sound->PlaySound(name, 0.0f, 1);
}

// Needs a message chosen by SelectHint. A result of 1 means the request was queued, not that it is
// visible: it may wait behind others, or be dropped by Update if it cannot be laid out.
int CHintMenu::ShowAt(const qvxmath::Vec3& target, int clearQueue, int arrow, int automatic, float distance,
                      float fadeSpeed, int side, int vertical) {
  if (!mBox || mCurrent.Name.empty()) return 0;
  PlaySound(L"I_Poyavlenie_hinta");
  if (clearQueue) mQueue.clear();
  mCurrent.Target = target;
  mCurrent.Arrow = arrow;
  mCurrent.Automatic = automatic;
  mCurrent.Distance = distance;
  mCurrent.Side = side;
  mCurrent.Vertical = vertical;
  mCurrent.FadeSpeed = fadeSpeed;
  // mCurrent is reused for every call, so fade and state are reset before the copy goes into the
  // queue.
  mCurrent.Fade = 0.0f;
  mCurrent.State = SHintRequest::STATE_NEW;
  mQueue.push_back(mCurrent);
  // With no time passing, this lays out the new request at once if it is at the front, so the next
  // Render can already draw it.
  Update(0.0f, nullptr);
  return 1;
}

void CHintMenu::SetAlphaAll(float alpha) {
  if (mBox) mBox->SetAlpha(alpha);
  if (mArrowAnim) mArrowAnim->SetAlpha(alpha);
  if (mArrowModel) mArrowModel->SetAlpha(alpha);
}

void CHintMenu::RemoveFront() {
  if (!mQueue.empty()) mQueue.erase(mQueue.begin());
}

// Returns GUI_BOX_CLOSED when nothing is queued, 0 while the front request is being laid out or
// faded, and the box's own result once it is fully shown.
long CHintMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (mQueue.empty()) {
    mOpen = 0;
    mArrowShown = 0;
    return qvxgame::GUI_BOX_CLOSED;
  }
  // This refers to an element of the queue and dangles after RemoveFront, which is why each branch
  // that removes the request returns at once.
  SHintRequest& front = mQueue.front();
  switch (front.State) {
    case SHintRequest::STATE_NEW:
      // PrepareBox comes first, as it also fills the SoundOpen played below. A request that cannot
      // be prepared or placed is dropped, and the next one gets its turn in the following Update.
      if (!PrepareBox(front) ||
          !PlaceNear(front.Target, front.Arrow, front.Automatic, front.Distance, front.Side, front.Vertical)) {
        RemoveFront();
        return 0;
      }
      PlaySound(front.SoundOpen);
      // Without a positive speed the fade could never finish, so the box appears at full alpha at
      // once.
      if (front.FadeSpeed <= 0.0f) {
        front.State = SHintRequest::STATE_SHOWN;
        front.Fade = 1.0f;
        SetAlphaAll(1.0f);
      } else {
        front.State = SHintRequest::STATE_FADE_IN;
        SetAlphaAll(0.0f);
      }
      return 0;
    case SHintRequest::STATE_FADE_IN:
      // FadeSpeed is alpha per unit of dt: speed 2 with dt 0.25 adds 0.5, so two updates make the
      // box opaque.
      front.Fade += dt * front.FadeSpeed;
      if (front.Fade >= 1.0f) {
        front.Fade = 1.0f;
        front.State = SHintRequest::STATE_SHOWN;
      }
      SetAlphaAll(front.Fade);
      break;
    case SHintRequest::STATE_FADE_OUT:
      front.Fade -= dt * front.FadeSpeed;
      if (front.Fade <= 0.0f) {
        SetAlphaAll(0.0f);
        RemoveFront();
        return 0;
      }
      SetAlphaAll(front.Fade);
      break;
    default:
      break;
  }
  // mOpen is 0 during a fade-out, so the arrow stops swinging then; during a fade-in it already
  // swings.
  if (!mOpen) return 0;

  if (mArrowShown) {
    if (mArrowAnim) mArrowAnim->Update(dt, nullptr);
    if (mBobEnabled) {
      mBobPhase += mBobSpeed * dt;
      if (mBobPhase > 1.0f) mBobPhase -= 1.0f;
      // k swings between 0 and mBobDistance: phase 0 gives half of it, 0.25 all of it and 0.75
      // none. As mBobBase lies the full distance short of the target, the arrow reaches the target
      // but does not go past it.
      const float k = mBobDistance * (std::sin(2.0f * kPi * mBobPhase) + 1.0f) * 0.5f;
      const qvxmath::Vec3 at(mBobBase.x + mDirection.x * k, mBobBase.y + mDirection.y * k,
                             mBobBase.z + mDirection.z * k);
      if (mArrowModel) mArrowModel->SetPosition3D(at);
      if (mArrowAnim) mArrowAnim->SetPosition3D(at);
    }
  }

  // The box receives input only when fully shown, so a click during the fade-in does not close it.
  if (front.State != SHintRequest::STATE_SHOWN) return 0;
  const long result = mBox->UpdateBox(dt, cursor);
  if (result & qvxgame::GUI_BOX_CLOSED) {
    mOpen = 0;
    PlaySound(front.SoundClose);
    // A request without a fade speed stays at the front with mOpen 0 until Close or a cleared
    // queue removes it.
    if (front.FadeSpeed > 0.0f) front.State = SHintRequest::STATE_FADE_OUT;
  }
  return result;
}

// With all set, the whole queue goes at once and fadeSpeed is ignored. Otherwise only the front
// request is closed, and the next one is laid out by the Update after its removal.
void CHintMenu::Close(int all, float fadeSpeed) {
  if (all) {
    mQueue.clear();
    if (mBox) mBox->CloseBox();
    mOpen = 0;
    return;
  }
  if (mQueue.empty()) return;
  if (fadeSpeed > 0.0f) {
    // Fade is kept, so closing in the middle of a fade-in continues from the alpha reached so far.
    mQueue.front().State = SHintRequest::STATE_FADE_OUT;
    mQueue.front().FadeSpeed = fadeSpeed;
  } else {
    RemoveFront();
    if (mBox) mBox->CloseBox();
  }
  mOpen = 0;
}

int CHintMenu::GetCheck() const { return mBox ? mBox->GetCheck() : 0; }

// Fills the shared box when the request reaches the front. The message is looked up by name only
// now, so texts reloaded while it waited are the ones shown. The sounds are copied into the
// request for Update to play.
int CHintMenu::PrepareBox(SHintRequest& request) {
  request.SoundOpen.clear();
  request.SoundClose.clear();
  auto it = mHints.find(request.Name);
  if (it == mHints.end() || !mBox) return 0;
  const SHintText& hint = it->second;
  mBox->Clear();
  mBox->SetText3D(hint.Text, hint.PerenosText, L"", hint.MaxLenghtText);
  mBox->SetTitle3D(hint.Title, hint.PerenosTitle, L"", hint.MaxLenghtTitle);
  mBox->SetButtonProperty(hint.ButtonOk, hint.ButtonCancel, hint.ButtonClose);
  mBox->SetCheckProperty(hint.CheckShown, hint.CheckText);
  request.SoundOpen = hint.SoundOpen;
  request.SoundClose = hint.SoundClose;
  return 1;
}

// Rows stand for side 0, 1 and anything else, columns for vertical 0, 4 and anything else: side 0
// with vertical 4 gives minus a quarter turn. The centre has no direction, so it returns false and
// leaves angle as it was.
bool CHintMenu::ArrowAngle(int side, int vertical, float& angle) {
  const int row = side == 0 ? 0 : side == 1 ? 1 : 2;
  const int column = vertical == 0 ? 0 : vertical == 4 ? 1 : 2;
  if (row == 1 && column == 1) return false;
  static const float kAngles[3][3] = {
      {-3.0f * kPi / 4.0f, -kPi / 2.0f, -kPi / 4.0f},
      {-kPi, 0.0f, 0.0f},
      {3.0f * kPi / 4.0f, kPi / 2.0f, kPi / 4.0f},
  };
  angle = kAngles[row][column];
  return true;
}

// Puts the arrow's tip side at the target and the box at its other end. Without an arrow, or with
// the centre placement, the box goes straight to the target. It fails only when there is no box.
int CHintMenu::PlaceNear(const qvxmath::Vec3& target, int arrow, int automatic, float distance, int side,
                         int vertical) {
  // Only the placement next to the target is ever asked for.
  (void)automatic;
  (void)distance;
  if (!mBox) return 0;
  mBobPhase = 0.0f;
  mOpen = 0;
  mArrowShown = 0;
  float angle = 0.0f;
  if (arrow && (mArrowModel || mArrowAnim) && ArrowAngle(side, vertical, angle)) {
    mArrowShown = 1;
    qvxmath::Vec3 own;
    if (mArrowModel) {
      mArrowModel->SetPosition3D(target);
      SetAngleAxisY(*mArrowModel, angle);
      own = mArrowModel->GetDirection3D();
    } else {
      mArrowAnim->SetPosition3D(target);
      SetAngleAxisY(*mArrowAnim, angle);
      mArrowAnim->PlayLoop(mArrowAnimName, true, false, 0.0f, nullptr, nullptr);
      own = mArrowAnim->GetDirection3D();
    }
    // Points from the box to the target, opposite to the arrow's own direction. With that
    // direction (0, 0, 1), a target at z 100, length 60 and swing 10, the box goes to z 160 and
    // the swing starts from z 110. It is normalized so that both distances hold.
    mDirection = qvxmath::Vec3(-own.x, -own.y, -own.z);
    mDirection.Normalize();
    mBobBase = qvxmath::Vec3(target.x - mDirection.x * mBobDistance, target.y - mDirection.y * mBobDistance,
                             target.z - mDirection.z * mBobDistance);
    mBox->SetPosition3D(qvxmath::Vec3(target.x - mDirection.x * mArrowLength, target.y - mDirection.y * mArrowLength,
                                      target.z - mDirection.z * mArrowLength));
  } else {
    mBox->SetPosition3D(target);
  }
  mBox->VisibleBox(side, vertical);
  mOpen = 1;
  return 1;
}

void CHintMenu::Render() {
  if (mQueue.empty() || !mBox) return;
  if (mOpen)
    mBox->Render();
  else if (mQueue.front().State == SHintRequest::STATE_FADE_OUT)
    mBox->RenderAlways();
  else
    return;
  if (mArrowShown) {
    if (mArrowModel) mArrowModel->Render();
    if (mArrowAnim) mArrowAnim->Render();
  }
}

qvxmath::Rect2 CHintMenu::GetRectRender2D(int flag) const {
  (void)flag;
  qvxmath::Rect2 out;
  out.scaleX = out.scaleY = 1.0f;
  if (!mQueue.empty() && mBox) {
    qvxmath::Rect2 box;
    box.scaleX = box.scaleY = 1.0f;
    mBox->GetRectRender2D(box);
    CopyRect2D(out, box);
  }
  return out;
}

long CHintMenu::ReInit() {
  // The arrow's models keep nothing that depends on the screen size. A hint
  // menu whose box never loaded has nothing to lay out: a failure.
  if (!mBox) return -1;
  mBox->ReInit();
  return 0;
}

// Looks up again every text that came from a key; literal texts stay as they are. A message that
// inherited its check text also inherited the key, so it is refreshed on its own.
void CHintMenu::ReLoadTexts() {
  if (!IsTextKeyEmpty(mDefaults.CheckKey)) mDefaults.CheckText = Lookup(mDefaults.CheckKey);
  for (auto& [name, hint] : mHints) {
    if (!IsTextKeyEmpty(hint.TextKey)) hint.Text = Lookup(hint.TextKey);
    if (!IsTextKeyEmpty(hint.TitleKey)) hint.Title = Lookup(hint.TitleKey);
    if (!IsTextKeyEmpty(hint.CheckKey)) hint.CheckText = Lookup(hint.CheckKey);
  }
  if (!mBox) return;
  mBox->ReLoadTexts();
  if (mQueue.empty()) return;
  // The box still holds the strings PrepareBox gave it, so the front message is handed over again.
  // Waiting requests need nothing, as they are prepared later.
  auto it = mHints.find(mQueue.front().Name);
  if (it == mHints.end()) return;
  const SHintText& hint = it->second;
  mBox->SetText3D(hint.Text, hint.PerenosText, L"", hint.MaxLenghtText);
  mBox->SetTitle3D(hint.Title, hint.PerenosTitle, L"", hint.MaxLenghtTitle);
  mBox->SetCheckProperty(hint.CheckShown, hint.CheckText);
  mBox->ReInit();
}
