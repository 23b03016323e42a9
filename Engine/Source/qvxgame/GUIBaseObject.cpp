/*
 * The base of the form controls: it reads a control from XML, loads its models, turns pointer
 * input into events and draws the look that fits its state. LoadProperty stores names and sizes,
 * and Load(flags) turns the names into models and a click mesh. Update passes the gathered input
 * to UpdateInput, which sets hover, press and click and calls the On... hooks; Render then picks
 * the look from the same flags. A control borrows its parent and takes from it the matrix, the
 * alpha and those file and section names it lacks itself.
 */
#include "qvxgame/GUIBaseObject.h"

#include <algorithm>
#include <cmath>

#include "GUIShared.h"
#include "GeomUtil.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/ScriptFunctions.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"
#include "qvxgame/TriangleObject3D.h"

namespace qvxgame {

using qvxmath::Vec3;

namespace {
// Indexed by the LOOK_ values, so the order here and in kSpriteAttr must match theirs.
const wchar_t* const kModelAttr[CGUIBaseObject::LOOK_COUNT] = {L"Model", L"ModelHover", L"ModelPressed",
                                                               L"ModelDisabled"};
const wchar_t* const kSpriteAttr[CGUIBaseObject::LOOK_COUNT] = {L"Sprite", L"SpriteHover", L"SpritePressed",
                                                                L"SpriteDisabled"};

// The rows of the matrix are the scaled axes, so the length of row r is the scale along that axis.
float RowLength(const qvxmath::Mat4& m, int r) {
  return std::sqrt(m.m[r * 4] * m.m[r * 4] + m.m[r * 4 + 1] * m.m[r * 4 + 1] + m.m[r * 4 + 2] * m.m[r * 4 + 2]);
}
}  // namespace

CGUIBaseObject::CGUIBaseObject(CGameCore* core, CGUIBaseObject* parent, EGUIKind kind)
    : CBaseGeometryObject(core), mParent(parent), mKind(kind) {
  // Taken from the parent once, at construction; a control without a parent starts as 2D.
  mRender2D = parent ? parent->GetRender2D() : true;
  UpdateTempMatrix();
}

CGUIBaseObject::~CGUIBaseObject() = default;

// Mostly uses the current value as the default, so a missing attribute changes nothing and a
// second element can be laid over the first. Scale is an exception: without it and ScaleX or
// ScaleZ, that axis goes back to 1. Fails only on a null element.
long CGUIBaseObject::LoadProperty(const TiXmlElement* e, int flags) {
  if (!e) return -1;
  mLoadFlags = flags;
  mName = gui::AttrText(e, L"Name", mName);
  mCommand = gui::AttrText(e, L"Command", mCommand);
  mModelFile = gui::AttrText(e, L"ModelFile", mModelFile);
  mClickFile = gui::AttrText(e, L"ClickFile", mClickFile);
  mSection = gui::AttrText(e, L"Section", mSection);
  constexpr float kReach = gui::kLayoutReach;
  mPosition = Vec3(gui::AttrFloatIn(e, L"X", mPosition.x, -kReach, kReach),
                   gui::AttrFloatIn(e, L"Y", mPosition.y, -kReach, kReach),
                   gui::AttrFloatIn(e, L"Z", mPosition.z, -kReach, kReach));
  // Scale is the default for both axes: Scale 2 with ScaleX 3 gives x = 3 and z = 2. The controls
  // lie in the XZ plane, so the y scale is left as it is.
  const float scale = gui::AttrFloatIn(e, L"Scale", 1.0f, -1000.0f, 1000.0f);
  mScale = Vec3(gui::AttrFloatIn(e, L"ScaleX", scale, -1000.0f, 1000.0f), mScale.y,
                gui::AttrFloatIn(e, L"ScaleZ", scale, -1000.0f, 1000.0f));
  mWidth = gui::AttrFloatIn(e, L"Width", mWidth, 0.0f, kReach);
  mHeight = gui::AttrFloatIn(e, L"Height", mHeight, 0.0f, kReach);
  mVisible = gui::AttrInt(e, L"Visible", mVisible) != 0;
  mEnable = gui::AttrInt(e, L"Enable", mEnable) != 0;
  mAlpha = std::clamp(gui::AttrFloat(e, L"Alpha", mAlpha), 0.0f, 1.0f);
  mTint = gui::AttrColor(e, L"Tint", mTint);
  for (int i = 0; i < LOOK_COUNT; ++i) {
    mLookModel[i] = gui::AttrText(e, kModelAttr[i], mLookModel[i]);
    mLookSprite[i] = gui::AttrText(e, kSpriteAttr[i], mLookSprite[i]);
  }
  // Older names of the hover look.
  if (mLookModel[LOOK_HOVER].empty()) mLookModel[LOOK_HOVER] = gui::AttrText(e, L"ModelSel");
  mClickName = gui::AttrText(e, L"ClickMesh", mClickName);
  // Text.
  mFont = gui::AttrText(e, L"Font", mFont);
  mFontSize = gui::AttrFloatIn(e, L"FontSize", mFontSize, 1.0f, 1000.0f);
  mTextColor = gui::AttrColor(e, L"Color", mTextColor);
  const std::wstring align = gui::AttrText(e, L"Align");
  if (align == L"left")
    mAlign = 0;
  else if (align == L"right")
    mAlign = 2;
  else if (align == L"center" || align == L"centre")
    mAlign = 1;
  else if (!align.empty())
    KEST_LOG_WARNING(L"Form layout: control %s has an unknown Align \"%s\"", mName.c_str(), align.c_str());
  mTextSection = gui::AttrText(e, L"TextSection", mTextSection);
  mTextKey = gui::AttrText(e, L"TextKey", mTextKey);
  // A Text attribute wins over a key even when it's empty. The key and its section must be read
  // before this, because LookUpText uses them.
  if (gui::HasAttr(e, L"Text"))
    mText = gui::AttrText(e, L"Text");
  else if (!mTextKey.empty())
    mText = LookUpText();
  if (const TiXmlElement* list = e->FirstChildElementUpper(L"ModelList")) {
    // Cleared only if the element has a list, which then replaces the old one as a whole.
    mModelList.clear();
    for (const TiXmlElement* m = list->IterateChildrenElementUpper(L"Model", nullptr); m;
         m = list->IterateChildrenElementUpper(L"Model", m)) {
      std::wstring n = gui::AttrText(m, L"Name");
      if (!n.empty()) mModelList.push_back(n);
    }
  }
  // The fields were written directly and not through the setters, so the matrix is rebuilt here.
  UpdateTempMatrix();
  return 0;
}

// Missing models don't make this fail; the int form of Load logs them and goes on.
long CGUIBaseObject::Load(const TiXmlElement* element, int flags) {
  long r = LoadProperty(element, flags);
  if (r < 0) return r;
  Load(flags);
  return 0;
}

// Works from the stored names alone, so it can bring the models back after UnLoad.
int CGUIBaseObject::Load(int flags) {
  mLoadFlags = flags;
  const std::wstring modelFile = GetModelFile();
  for (int i = 0; i < LOOK_COUNT; ++i) {
    // The old model goes first, so a look that fails to load has none and RenderLook falls back to
    // the normal one.
    mModels[i].reset();
    if (mLookModel[i].empty()) continue;
    if (modelFile.empty()) {
      KEST_LOG_WARNING(L"Form layout: control %s names model %s but no model file", mName.c_str(),
                       mLookModel[i].c_str());
      continue;
    }
    auto model = std::make_unique<CStaticObject3D>(mGameCore);
    if (!model->LoadModel(modelFile, mLookModel[i], flags, 0)) {
      KEST_LOG_WARNING(L"Form layout: control %s: no model %s in %s", mName.c_str(), mLookModel[i].c_str(),
                       modelFile.c_str());
      continue;
    }
    model->SetRender2D(mRender2D);
    mModels[i] = std::move(model);
  }
  mClickMesh.reset();
  // The click mesh is optional; without it HitTest uses the rectangle.
  if (!mClickName.empty()) {
    const std::wstring clickFile = GetClickFile();
    auto mesh = std::make_unique<CTriangleObject3D>(mGameCore);
    if (!clickFile.empty() && mesh->LoadModel(clickFile, mClickName, flags, 0))
      mClickMesh = std::move(mesh);
    else
      KEST_LOG_WARNING(L"Form layout: control %s: no click mesh %s in %s", mName.c_str(), mClickName.c_str(),
                       clickFile.c_str());
  }
  // The new models don't have the control's matrix yet; without this they would stay unplaced
  // until the next change.
  RefreshChildMatrices();
  return 1;
}

// Frees the models and the click mesh but keeps their names for a later Load.
int CGUIBaseObject::UnLoad(int) {
  for (auto& m : mModels) m.reset();
  mClickMesh.reset();
  return 1;
}

void CGUIBaseObject::Release(int flags) {
  UnLoad(flags);
  ClearState();
  CBaseGeometryObject::Release(flags);
}

// RenderAlways skips the visibility test, for callers that decide about it themselves.
long CGUIBaseObject::Render() {
  if (!mVisible) return 0;
  return RenderAlways();
}

long CGUIBaseObject::RenderAlways() {
  const float a = GetRenderAlpha();
  RenderLook(GetCurrentLook(), a);
  // Text comes after the look so that it's drawn over it.
  if (!mText.empty()) RenderText(mText, a);
  return 0;
}

long CGUIBaseObject::Update(float dt, CMouseCursor* cursor) {
  return UpdateInput(dt, gui::GatherInput(mGameCore, cursor, mRender2D), true);
}

// Runs one step of the press and release logic. allowHover lets the caller keep the pointer from a
// control, for instance one that is covered. The result is the set of events of this call, and
// it's 0 for a hidden, disabled or non-interactive control.
long CGUIBaseObject::UpdateInput(float dt, const SGUIInput& in, bool allowHover) {
  // Events last for one call, so readers must look at them before the next one.
  mEvent = 0;
  if (!mVisible) {
    // A control hidden while pressed forgets the press and gives no click when it's shown again.
    mHover = mPressed = false;
    return 0;
  }
  const bool hit = allowHover && in.hasPoint && IsInteractive() && HitTest(in.point);
  if (!mEnable) {
    mHover = mPressed = false;
    // The hit was tested before this branch, so a derived class can still react to the pointer
    // over a disabled control. OnFrame isn't called for it.
    OnDisabledInput(hit, in);
    return 0;
  }
  if (!IsInteractive()) {
    OnFrame(dt, in);
    return 0;
  }
  mHover = hit;
  if (hit) mEvent |= GUI_EVENT_HOVER;
  if (hit && in.pressed) {
    mPressed = true;
    mEvent |= GUI_EVENT_PRESS;
    OnPress(in);
  } else if (mPressed && in.held) {
    // A drag goes on while the button is held, even off the control, and begins in the call after
    // the press.
    OnDrag(in);
  }
  // Separate from the press test, so a press and release within one call count in full: hover,
  // press, release and click are all set.
  if (mPressed && in.released) {
    mPressed = false;
    mEvent |= GUI_EVENT_RELEASE;
    // Releasing off the control gives a release but no click, which lets the user back out.
    if (hit) {
      mEvent |= GUI_EVENT_CLICK;
      OnClick(in);
    }
  } else if (mPressed && !in.held && !in.pressed) {
    // The release happened where we could not see it (focus lost).
    mPressed = false;
  }
  // Runs after the press and click hooks, so it sees the state they left.
  OnFrame(dt, in);
  return mEvent;
}

void CGUIBaseObject::ClearState() {
  mEvent = 0;
  mHover = mPressed = false;
}

void CGUIBaseObject::SetEnable(int enable) {
  mEnable = enable != 0;
  // Drops a press in progress, so that enabling the control again can't complete a click.
  if (!mEnable) mHover = mPressed = false;
}

// Multiplies up the chain of parents: 0.5 inside a form at 0.5 is drawn at 0.25.
float CGUIBaseObject::GetRenderAlpha() const { return mAlpha * (mParent ? mParent->GetRenderAlpha() : 1.0f); }

void CGUIBaseObject::SetRender2D(bool on) {
  CBaseGeometryObject::SetRender2D(on);
  for (auto& m : mModels)
    if (m) m->SetRender2D(on);
}

// The parent's matrix is applied last, as it stands at this moment, so a parent has to be updated
// before its children.
void CGUIBaseObject::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  if (mParent) mTemp = geom::Mul(mTemp, mParent->GetTempMatrix());
  RefreshChildMatrices();
}

// The control's matrix goes in as the location matrix, so a model's own transform still applies
// before it.
void CGUIBaseObject::RefreshChildMatrices() {
  for (auto& m : mModels)
    if (m) m->SetLocationMatrix(mTemp);
  if (mClickMesh) mClickMesh->SetLocationMatrix(mTemp);
}

// Doesn't take ownership; the parent must outlive the control or be replaced first.
void CGUIBaseObject::SetParent(CGUIBaseObject* parent) {
  mParent = parent;
  UpdateTempMatrix();
}

bool CGUIBaseObject::IsInteractive() const { return true; }

// Gives the centre and the scaled size in the XZ plane: a width of 100 with an x scale of 2 gives
// 200. Turning the control doesn't turn the box.
void CGUIBaseObject::GetBox(float& x, float& z, float& w, float& h) const {
  x = mTemp.m[12];
  z = mTemp.m[14];
  w = mWidth * RowLength(mTemp, 0);
  h = mHeight * RowLength(mTemp, 2);
  // If either size is missing, both are taken from the model.
  if ((w <= 0.0f || h <= 0.0f) && mModels[LOOK_NORMAL]) {
    // No size given: the normal look's model bounds, where the model stands.
    Vec3 mn, mx;
    const CStaticObject3D* m = mModels[LOOK_NORMAL].get();
    if (m->GetAABBox(mn, mx)) {
      const qvxmath::Mat4& t = m->GetTempMatrix();
      // A model's origin need not be its middle, so the centre of its bounds is moved to where the
      // model stands.
      const Vec3 c = geom::Transform(t, (mn + mx) * 0.5f);
      x = c.x;
      z = c.z;
      w = (mx.x - mn.x) * RowLength(mTemp, 0);
      h = (mx.z - mn.z) * RowLength(mTemp, 2);
    }
  }
}

// Turns centre and size into edges: x 100 and width 40 give 80 to 120. Without a size it gives an
// empty rectangle and false, and such a control can't be hit.
bool CGUIBaseObject::GetRect(qvxmath::Rect2& out) const {
  float x, z, w, h;
  GetBox(x, z, w, h);
  if (w <= 0.0f || h <= 0.0f) {
    out = qvxmath::Rect2();
    return false;
  }
  out = qvxmath::Rect2(x - w * 0.5f, z - h * 0.5f, x + w * 0.5f, z + h * 0.5f);
  return true;
}

bool CGUIBaseObject::HitTest(const Vec3& p) const {
  // A click mesh decides alone; the rectangle isn't tried when the mesh is missed.
  if (mClickMesh) {
    float height = 0.0f;
    return mClickMesh->PickOrthoPointY(p, height) != 0;
  }
  qvxmath::Rect2 r;
  if (!GetRect(r)) return false;
  // Points on the edge count as hits, and top is the smaller z.
  return p.x >= r.left && p.x <= r.right && p.z >= r.top && p.z <= r.bottom;
}

void CGUIBaseObject::ReInit() { RefreshChildMatrices(); }

void CGUIBaseObject::ReLoadTexts() {
  // Text given without a key is left unchanged.
  if (!mTextKey.empty()) SetText(LookUpText());
}

std::wstring CGUIBaseObject::LookUpText() const {
  CTextManager* texts = mGameCore ? mGameCore->GetTextManager() : nullptr;
  if (!texts || mTextKey.empty()) return std::wstring();
  // The control's own TextSection comes first, then the nearest Section up the parents. If both
  // are empty, the key is looked up without a section.
  const std::wstring section = mTextSection.empty() ? GetDefaultKeyText() : mTextSection;
  return section.empty() ? texts->GetText(mTextKey) : texts->GetText(mTextKey, section);
}

// Looks come in LOOK_ order and the click mesh name last, which may itself be empty. The reference
// points into this control.
const std::wstring& CGUIBaseObject::GetFirstNameModel() const {
  for (const auto& n : mLookModel)
    if (!n.empty()) return n;
  return mClickName;
}

const std::vector<std::wstring>* CGUIBaseObject::GetListModelName() const {
  return mModelList.empty() ? nullptr : &mModelList;
}

// Climbs to the nearest control with a value. The topmost one returns its own even if empty, which
// ends the climb; the two file getters below work the same way.
std::wstring CGUIBaseObject::GetDefaultKeyText() const {
  if (!mSection.empty() || !mParent) return mSection;
  return mParent->GetDefaultKeyText();
}
std::wstring CGUIBaseObject::GetModelFile() const {
  if (!mModelFile.empty() || !mParent) return mModelFile;
  return mParent->GetModelFile();
}
std::wstring CGUIBaseObject::GetClickFile() const {
  if (!mClickFile.empty() || !mParent) return mClickFile;
  return mParent->GetClickFile();
}

void CGUIBaseObject::SetText(const std::wstring& text) { mText = text; }

void CGUIBaseObject::SetTextKey(const std::wstring& key, const std::wstring& section) {
  mTextKey = key;
  mTextSection = section;
  SetText(LookUpText());
}

// A negative size becomes 0, which GetBox takes as no size given.
void CGUIBaseObject::SetSize(float width, float height) {
  mWidth = std::max(0.0f, width);
  mHeight = std::max(0.0f, height);
}

// A held control shows the pressed look only under the pointer. Dragged off, it looks normal but
// is still pressed, and it looks pressed again when the pointer returns.
int CGUIBaseObject::GetCurrentLook() const {
  if (!mEnable) return LOOK_DISABLED;
  if (mPressed && mHover) return LOOK_PRESSED;
  if (mHover) return LOOK_HOVER;
  return LOOK_NORMAL;
}

void CGUIBaseObject::OnPress(const SGUIInput&) {}
void CGUIBaseObject::OnDrag(const SGUIInput&) {}
// The index -1 says that the command comes from the control as a whole.
void CGUIBaseObject::OnClick(const SGUIInput&) { FireCommand(mCommand, -1); }
void CGUIBaseObject::OnFrame(float, const SGUIInput&) {}
void CGUIBaseObject::OnDisabledInput(bool, const SGUIInput&) {}

// An empty name is normal and stays silent. A missing core or script is logged in the same way as
// an unknown command.
void CGUIBaseObject::FireCommand(const std::wstring& name, int index) {
  if (name.empty()) return;
  CScriptFunctions* script = mGameCore ? mGameCore->GetScript() : nullptr;
  if (!script || !script->CallCommand(name, this, index))
    KEST_LOG_WARNING(L"Form control %s: command %s is not registered", mName.c_str(), name.c_str());
}

void CGUIBaseObject::RenderLook(int look, float alpha) {
  if (look < 0 || look >= LOOK_COUNT) look = LOOK_NORMAL;
  const bool hasModel = mModels[look] != nullptr, hasSprite = !mLookSprite[look].empty();
  // A look with neither model nor sprite is drawn as the normal one, so a control needs only Model
  // to appear in every state.
  if (!hasModel && !hasSprite) look = LOOK_NORMAL;
  // A model wins over a sprite of the same look. The tint goes only to the sprite.
  if (CStaticObject3D* m = mModels[look].get()) {
    m->SetAlpha(alpha);
    m->RenderAlways();
    return;
  }
  if (!mLookSprite[look].empty()) {
    float x, z, w, h;
    GetBox(x, z, w, h);
    gui::DrawSprite(this, mLookSprite[look], x, z, w, h, alpha, mTint, mRender2D);
  }
}

// The text is laid out in the same box that the sprite and the rectangle hit test use.
void CGUIBaseObject::RenderText(const std::wstring& text, float alpha) const {
  float x, z, w, h;
  GetBox(x, z, w, h);
  gui::DrawText(this, text, mFont, x, z, w, h, alpha, mTextColor, mAlign, mRender2D, mFontSize);
}

}  // namespace qvxgame
