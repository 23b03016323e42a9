#pragma once
// The player's journal: one spread (two facing pages) at a time out of the
// pages the story has unlocked, with buttons to turn back and forth, a close
// button, a back arrow and burning candles. Each spread is a small form of
// its own, read from "Data\Interface\Note\" when it is turned to. The spread
// shown is kept in the profile, so the journal reopens where it was left.
#include <memory>
#include <string>

#include "Interface/OverlayForm.h"

namespace qvxgame {
class CGUILabel;
}  // namespace qvxgame
namespace ParticleEngine {
class CParticleEffect;
}

class CDnevnik : public COverlayForm {
 public:
  CDnevnik(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CDnevnik() override;

  using qvxgame::CGUIForm::Load;
  using qvxgame::CGUIForm::Update;
  long LoadProperty(const TiXmlElement* element, int flags) override;
  // 1 in the frame the journal starts closing, else 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Release(int flags = 0) override;
  int UnLoad(int flags) override;
  void ReInit() override;

  void ApplyFade() override;
  int UpdateFade(float dt) override;

  void Open(CBaseEpisod* episode) override;
  void Close() override;
  void LoadPage();
  void SetFade(float fade) { mFade = fade; }

  int GetSpreadIndex() const { return mSpread; }
  int GetSpreadCount() const { return mSpreadCount; }
  int GetTurnDirection() const { return mTurnDir; }
  float GetTurnValue() const { return mTurn; }
  qvxgame::CGUIForm* GetPageForm() const { return mPage.get(); }
  // The layout of a journal page; empty for a name that is not a plain
  // name of letters, digits and underscores.
  static std::wstring PagePath(const std::wstring& name);

 protected:
  virtual void PlayJournalSound(const wchar_t* name);
  virtual bool IsKey(int key, int query) const;
  virtual bool CheatsOn() const;
  // Runs a button for the frame; true (and its state cleared) when clicked.
  virtual bool Clicked(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor);

 private:
  void SetTurnAlpha(float alpha);
  qvxgame::CGUILabel* Label(const wchar_t* name) const;

  qvxgame::CGUIBaseObject *mBClose = nullptr, *mBFon = nullptr, *mBFon2 = nullptr, *mMebelClose = nullptr;
  qvxgame::CGUIBaseObject *mBLeft = nullptr, *mBRight = nullptr;
  qvxgame::CGUILabel *mLPageLeft = nullptr, *mLPageRight = nullptr;
  int mSpreadCount = 0;
  int mSpread = 1;
  int mTurnDir = 0;
  float mTurn = 1.0f;
  std::unique_ptr<qvxgame::CGUIForm> mPage;
  std::unique_ptr<ParticleEngine::CParticleEffect> mCandles;
};

extern CDnevnik* mDnevnik;
