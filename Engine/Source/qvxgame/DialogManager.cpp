/*
 * Shows message dialogs one at a time, each with a box form, a text and a fade in, hold and fade
 * out. Load reads them from XML; StartDialog shows one at once or puts it in a queue while another
 * is up. Update runs the clock, closes the dialog on time or on a click, and starts the next
 * request. Dialogs are referred to by their index in mDialogs, which holds because only Load and
 * Release change that list and both drop the current and waiting requests.
 */
#include "qvxgame/DialogManager.h"

#include <algorithm>
#include <cwctype>

#include "GUIShared.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GameCore.h"

namespace qvxgame {

namespace {
std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }
// Reads at most n characters, so a full array without a closing zero is still read within its
// bounds.
std::wstring Field(const wchar_t* f, size_t n) {
  size_t len = 0;
  while (len < n && f[len]) ++len;
  return std::wstring(f, len);
}
}  // namespace

CDialogManager::CDialogManager(CGameCore* core) : CBaseGeometryObject(core) {}
CDialogManager::~CDialogManager() = default;

// Returns 0 if at least one dialog is usable, otherwise -1. A bad dialog is logged and skipped
// without failing the rest.
long CDialogManager::Load(const std::wstring& file, int flags) {
  // Drops the old dialogs even if the new file then fails to load. It also resets this object's
  // position, scale and matrices, so placing the manager has to come after Load.
  Release(0);
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load dialogs %s: %hs", file.c_str(), doc.ErrorDesc().c_str());
    return -1;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || Lower(root->ValueUtf8()) != L"dialogs") {
    KEST_LOG_ERROR(L"Load dialogs %s: the root element is not <Dialogs>", file.c_str());
    return -1;
  }
  for (const TiXmlElement* d = root->IterateChildrenElementUpper(L"Dialog", nullptr); d;
       d = root->IterateChildrenElementUpper(L"Dialog", d)) {
    SDialog dlg;
    dlg.name = gui::AttrText(d, L"Name");
    if (dlg.name.empty()) {
      KEST_LOG_WARNING(L"Load dialogs %s: a <Dialog> without Name (row %d) is skipped", file.c_str(), d->Row());
      continue;
    }
    // StartDialog finds dialogs by exact name, so names must be unique.
    if (std::any_of(mDialogs.begin(), mDialogs.end(), [&](const SDialog& o) { return o.name == dlg.name; })) {
      KEST_LOG_WARNING(L"Load dialogs %s: dialog %s is given twice; the first stays", file.c_str(), dlg.name.c_str());
      continue;
    }
    dlg.text = gui::AttrText(d, L"Text");
    dlg.textKey = gui::AttrText(d, L"TextKey");
    dlg.textSection = gui::AttrText(d, L"TextSection");
    // Negative times become 0, which keeps the total length from falling below zero.
    dlg.time = std::max(0.0f, gui::AttrFloat(d, L"Time", dlg.time));
    dlg.fadeIn = std::max(0.0f, gui::AttrFloat(d, L"FadeIn", dlg.fadeIn));
    dlg.fadeOut = std::max(0.0f, gui::AttrFloat(d, L"FadeOut", dlg.fadeOut));
    const TiXmlElement* formEl = d->FirstChildElementUpper(L"Form");
    if (!formEl) {
      KEST_LOG_WARNING(L"Load dialogs %s: dialog %s has no <Form>; skipped", file.c_str(), dlg.name.c_str());
      continue;
    }
    dlg.box = std::make_unique<CGUIForm>(mGameCore);
    if (dlg.box->Load(formEl, flags) < 0) {
      KEST_LOG_WARNING(L"Load dialogs %s: the box of dialog %s does not load; skipped", file.c_str(), dlg.name.c_str());
      continue;
    }
    dlg.box->SetVisible(0);
    // The box didn't exist at the last UpdateTempMatrix, so it gets the current matrix here.
    dlg.box->SetWorldMatrix3D(mTemp);
    mDialogs.push_back(std::move(dlg));
  }
  if (mDialogs.empty()) {
    KEST_LOG_ERROR(L"Load dialogs %s: no dialog", file.c_str());
    return -1;
  }
  return 0;
}

// Returns false only for an unknown name; true can mean shown or queued. A key counts only when
// text is null: an empty but non-null text ignores the key and leads to the dialog's own text.
bool CDialogManager::StartDialog(const std::wstring& name, const wchar_t* text, const SInitInfoKeyText* key) {
  auto it = std::find_if(mDialogs.begin(), mDialogs.end(), [&](const SDialog& d) { return d.name == name; });
  if (it == mDialogs.end()) {
    KEST_LOG_WARNING(L"StartDialog: no dialog %s", name.c_str());
    return false;
  }
  SRequest r;
  r.dialog = int(it - mDialogs.begin());
  if (text) r.text = text;
  if (!text && key && (key->Section[0] || key->Key[0])) {
    r.hasKey = true;
    r.keySection = Field(key->Section, 100);
    r.key = Field(key->Key, 100);
  }
  // Requests made while a dialog is up are kept in order of arrival.
  if (mCurrent < 0)
    Begin(r);
  else
    mWaiting.push_back(std::move(r));
  return true;
}

// The order is the request's text, the request's key, the dialog's key, then the dialog's fixed
// text. A request's key without a text manager gives an empty string and doesn't fall through to
// the dialog's own.
std::wstring CDialogManager::TextOf(const SRequest& r) const {
  const SDialog& d = mDialogs[size_t(r.dialog)];
  CTextManager* texts = mGameCore ? mGameCore->GetTextManager() : nullptr;
  if (!r.text.empty()) return r.text;
  if (r.hasKey) return texts ? texts->GetText(r.key, r.keySection) : std::wstring();
  if (!d.textKey.empty() && texts)
    return d.textSection.empty() ? texts->GetText(d.textKey) : texts->GetText(d.textKey, d.textSection);
  return d.text;
}

// Works the text out again from the stored request, so it serves both the start of a dialog and a
// reload of the texts. A box without a "Text" child is left as it is.
void CDialogManager::ApplyText() {
  if (mCurrent < 0) return;
  CGUIForm* box = mDialogs[size_t(mCurrent)].box.get();
  if (CGUIBaseObject* label = box->GetChild(L"Text")) label->SetText(TextOf(mShown));
}

// mShown and mCurrent come first because ApplyText and GetCurrentAlpha read them. Clearing the
// state drops a click left from an earlier showing, and setting the alpha here keeps a dialog that
// fades in from appearing at full strength at first.
void CDialogManager::Begin(const SRequest& r) {
  mShown = r;
  mCurrent = r.dialog;
  mTime = 0.0f;
  CGUIForm* box = mDialogs[size_t(mCurrent)].box.get();
  box->ClearState();
  box->SetVisible(1);
  ApplyText();
  box->SetAlpha(GetCurrentAlpha());
}

// Rises over fadeIn, holds, and falls over fadeOut. With fadeIn 1, time 3 and fadeOut 1, the alpha
// is 0.5 at 0.5, 1 at 2 and 0.5 again at 4.5. A fade of length 0 is skipped, which also avoids
// dividing by it.
float CDialogManager::GetCurrentAlpha() const {
  if (mCurrent < 0) return 0.0f;
  const SDialog& d = mDialogs[size_t(mCurrent)];
  float a = 1.0f;
  if (d.fadeIn > 0.0f && mTime < d.fadeIn) a = mTime / d.fadeIn;
  const float end = d.fadeIn + d.time + d.fadeOut;
  if (d.fadeOut > 0.0f && mTime > end - d.fadeOut) a = std::min(a, (end - mTime) / d.fadeOut);
  return std::clamp(a, 0.0f, 1.0f);
}

// Ends only the dialog on show; the waiting ones remain, and the next Update starts the first of
// them. ClearListEvent does the opposite.
void CDialogManager::Stop() {
  if (mCurrent >= 0) {
    CGUIForm* box = mDialogs[size_t(mCurrent)].box.get();
    box->SetVisible(0);
    box->ClearState();
  }
  mCurrent = -1;
  mTime = 0.0f;
}

void CDialogManager::ClearListEvent() { mWaiting.clear(); }

long CDialogManager::Update(float dt, CMouseCursor* cursor) {
  if (mCurrent < 0) {
    if (mWaiting.empty()) return 0;
    // Copied out because the erase below destroys the queue's first entry.
    SRequest next = mWaiting.front();
    mWaiting.erase(mWaiting.begin());
    Begin(next);
  }
  SDialog& d = mDialogs[size_t(mCurrent)];
  // The clock never runs backwards, though the box still gets dt as it came.
  if (dt > 0.0f) mTime += dt;
  d.box->SetAlpha(GetCurrentAlpha());
  d.box->Update(dt, cursor);
  // Has to follow the box's Update, because a control's events are set afresh there and last until
  // its next update. A box without "BClose" closes by time alone.
  const bool closeClicked = [&] {
    CGUIBaseObject* b = d.box->GetChild(L"BClose");
    return b && (b->GetEvent() & GUI_EVENT_CLICK);
  }();
  // A dialog whose three times are 0 closes in the same Update.
  if (closeClicked || mTime >= d.fadeIn + d.time + d.fadeOut) {
    Stop();
    if (!mWaiting.empty()) {
      // Starting the next one here leaves no empty frame between dialogs. Its clock begins at 0
      // and first moves in the next Update.
      SRequest next = mWaiting.front();
      mWaiting.erase(mWaiting.begin());
      Begin(next);
    }
  }
  return 0;
}

long CDialogManager::Render() {
  if (mCurrent < 0) return 0;
  return mDialogs[size_t(mCurrent)].box->Render();
}

void CDialogManager::ReInit() {
  for (auto& d : mDialogs) d.box->ReInit();
}

void CDialogManager::ReLoadTexts() {
  for (auto& d : mDialogs) d.box->ReLoadTexts();
  // The shown text may come from the request and not from the box's own layout, so it's put back
  // after the boxes reload.
  ApplyText();
}

void CDialogManager::Release(int flags) {
  // The boxes go before the base Release, whose matrix rebuild then has none to visit.
  mDialogs.clear();
  mWaiting.clear();
  mCurrent = -1;
  mTime = 0.0f;
  CBaseGeometryObject::Release(flags);
}

// Passes the new matrix to hidden boxes too, so a dialog is in place when it starts.
void CDialogManager::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  for (auto& d : mDialogs)
    if (d.box) d.box->SetWorldMatrix3D(mTemp);
}

std::wstring CDialogManager::GetCurrentName() const {
  return mCurrent < 0 ? std::wstring() : mDialogs[size_t(mCurrent)].name;
}

std::wstring CDialogManager::GetCurrentText() const { return mCurrent < 0 ? std::wstring() : TextOf(mShown); }

}  // namespace qvxgame
