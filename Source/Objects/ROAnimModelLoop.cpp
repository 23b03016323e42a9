/*
 * Plays an animation by drawing one of a series of separately loaded models at a time. Load reads
 * the settings from XML and fills Frames; Update advances Phase, and GetDrawnFrame turns Phase
 * into the index that Render draws. Phase covers one pass between 0 and 1 forwards, or 0 and -1
 * backwards, and runs on past that for the rest between passes. A model that failed to load leaves
 * a null entry, so code that walks Frames tests for it.
 */
#include "Objects/ROAnimModelLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Helpers.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

}  // namespace

CROAnimModelLoop::CROAnimModelLoop(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROAnimModelLoop::~CROAnimModelLoop() { CROAnimModelLoop::Release(0); }

void CROAnimModelLoop::Release(int flags) {
  for (qvxgame::CStaticObject3D*& f : Frames) {
    delete f;
    f = nullptr;
  }
  CBaseEffect::Release(flags);
}

// Picks the next rest between TimeStop1 and TimeStop2: with 0.2 and 0.6, a RandomUnit of 0.5 gives
// 0.4. These are phase units, not seconds, and a TimeStop2 of 0.1 or less keeps the fixed
// TimeStop.
void CROAnimModelLoop::NewRandomRest() {
  if (TimeStop2 > 0.1f) TimeStop = TimeStop1 + RandomUnit() * (TimeStop2 - TimeStop1);
}

// The order of reading matters: the frame count is needed for Speed, and Speed and Napr for the
// rests. An absent attribute leaves its field as it was. A frame that fails to load does not fail
// the call.
long CROAnimModelLoop::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  std::wstring name, file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameModel")) name = a->ValueUtf8();
  if (const TiXmlAttribute* a = Attr(properties, L"FileModel")) file = a->ValueUtf8();
  if (const TiXmlAttribute* a = Attr(properties, L"CountKadr")) {
    CountKadr = std::max(0, a->IntValue());
    if (CountKadr > kMaxFrames) {
      qvxcore::InitError(L"ROAnimModelLoop %s: %i frames, only %i are kept", name.c_str(), CountKadr, kMaxFrames);
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugWarning();
      CountKadr = kMaxFrames;
    }
  }
  // Frames per second over the frame count; with no frames the speed stays.
  if (const TiXmlAttribute* a = Attr(properties, L"CountKadrSek"))
    if (CountKadr > 0) Speed = a->FloatValue() / float(CountKadr);
  if (const TiXmlAttribute* a = Attr(properties, L"Napr")) Napr = a->IntValue();
  if (const TiXmlAttribute* a = Attr(properties, L"Play")) Play = a->IntValue();
  // Read after Play so that an Infinity of 0 overrides it and the loop waits for StartLoop.
  if (const TiXmlAttribute* a = Attr(properties, L"Infinity")) {
    Infinity = a->IntValue();
    if (Infinity == 0) Play = kStopped;
  }
  if (const TiXmlAttribute* a = Attr(properties, L"Overlay")) Overlay = a->IntValue();
  // Turns seconds into phase, signed by direction. With 10 frames per second over 20 frames, Speed
  // is 0.5, so a rest of 3 seconds becomes 1.5, or -1.5 backwards.
  const float phasePerSecond = Speed * float(Napr);
  if (const TiXmlAttribute* a = Attr(properties, L"TimeStop")) TimeStop = a->FloatValue() * phasePerSecond;
  if (const TiXmlAttribute* a = Attr(properties, L"TimeStop1")) TimeStop1 = a->FloatValue() * phasePerSecond;
  if (const TiXmlAttribute* a = Attr(properties, L"TimeStop2")) TimeStop2 = a->FloatValue() * phasePerSecond;
  if (const TiXmlAttribute* a = Attr(properties, L"Alpha")) Alpha = a->FloatValue();
  if (const TiXmlAttribute* a = Attr(properties, L"StopRender")) StopRender = a->IntValue();
  // "AddZero" is read by the data but changes no name: numbers always have two digits.
  NewRandomRest();

  for (int i = 1; i <= CountKadr; ++i) {
    std::wstring frameName = name;
    // A single frame uses the bare name; several are numbered from 01, so frame 1 goes into
    // Frames[0].
    if (CountKadr > 1) {
      wchar_t number[16];
      std::swprintf(number, 16, L"%.2d", i);
      frameName += number;
    }
    auto* frame = new qvxgame::CStaticObject3D(GetGameCore());
    if (!frame->LoadModel(file, frameName, flags | 8, 0)) {
      delete frame;
      continue;
    }
    frame->SetRender2D(false);
    frame->GetMesh()->SetAllSmooth(0);
    Frames[i - 1] = frame;
  }
  Phase = 0.0f;
  return 0;
}

long CROAnimModelLoop::Update(float dt, qvxgame::CMouseCursor*) {
  if (Play != kPlaying || CountKadr <= 0) return 0;
  Phase += Speed * dt * float(Napr);
  if (Napr == 1) {
    // A pass ends only after the rest is over as well. Keeping the fraction preserves the
    // overshoot: with TimeStop 0.5, a Phase of 1.55 leaves 1.05 and restarts at 0.05. The new rest
    // is drawn after the wrap, which still needs the old one.
    if (Phase > TimeStop + 1.0f) {
      const float x = Phase - TimeStop;
      Phase = x - std::trunc(x);
      NewRandomRest();
    }
  } else if (Napr == -1) {
    // The mirror case, where TimeStop is negative: with -0.5, a Phase of -1.55 restarts at -0.05.
    if (Phase < TimeStop - 1.0f) {
      const float x = TimeStop - Phase;
      Phase = -(x - std::trunc(x));
      NewRandomRest();
    }
  }
  return 0;
}

int CROAnimModelLoop::GetDrawnFrame() const {
  // Beyond one pass the loop is resting: it is hidden, unless StopRender is set, when the clamp
  // below holds the end frame.
  if ((Phase > 1.0f || Phase < -1.0f) && StopRender == 0) return -1;
  const float p = std::clamp(Phase, -1.0f, 1.0f);
  // The small cut keeps a full phase inside the array: with 10 frames, Phase 1 gives 9.999 and
  // index 9. Backwards, Phase 0 gives the last frame and -1 the first.
  const float n = float(CountKadr) - 0.001f;
  const float at = Napr == -1 ? n * (p + 1.0f) : p * n;
  // A phase on the other side of 0 than the direction would index outside
  // the frames: such a frame is not drawn.
  if (!(at >= 0.0f)) return -1;
  const int index = static_cast<int>(at);
  // Also covers an empty loop, where index 0 is not below a CountKadr of 0.
  if (index >= CountKadr) return -1;
  return Frames[index] ? index : -1;
}

long CROAnimModelLoop::Render() {
  const int index = GetDrawnFrame();
  if (index < 0) return 0;
  qvxgame::CStaticObject3D* frame = Frames[index];
  if (Overlay) {
    frame->RenderAsOverlay(frame->GetAlpha() * Alpha);
    frame->RenderAsOverlay(frame->GetAlpha() * Alpha);
    return 0;
  }
  return frame->Render();
}

// Phase is left alone, so a paused loop goes on from where it stood.
void CROAnimModelLoop::StartLoop(int reverse) {
  Play = kPlaying;
  Napr = reverse ? -1 : 1;
}

// Rewinds in any case, but with Infinity set and a mode other than 1 the play state is kept, so a
// running loop starts over.
void CROAnimModelLoop::Stop(int mode) {
  if (mode == 1) Play = kStopped;
  Phase = 0.0f;
  if (Infinity == 0) Play = kStopped;
}

void CROAnimModelLoop::Pause() { Play = kPaused; }

int CROAnimModelLoop::Load(int flags) {
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) f->Load(flags);
  return 1;
}

int CROAnimModelLoop::UnLoad(int flags) {
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) f->UnLoad(flags);
  return 1;
}

// Frames not being drawn get the alpha too, so it holds whichever one comes next.
void CROAnimModelLoop::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) f->GetMesh()->SetAlphaAll(alpha);
}

void CROAnimModelLoop::UpdateTempMatrix() {
  // The base class runs before mWorld is read; the other way round, the frames would get the
  // matrix from before this call.
  CBaseEffect::UpdateTempMatrix();
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) f->SetWorldMatrix3D(mWorld);
}

void CROAnimModelLoop::LoadTransformForMesh() {
  // Every frame stands where the file puts it; the loop stands with the first.
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) f->LoadTransformForMesh();
  if (Frames[0]) SetPosition3D(Frames[0]->GetPosition3D());
}

// Frames that did not load are skipped, so a position in the list need not match an index in
// Frames.
void CROAnimModelLoop::GetModelNames(std::vector<std::wstring>& names) {
  names.clear();
  for (qvxgame::CStaticObject3D* f : Frames)
    if (f) names.push_back(f->GetMesh()->GetName());
}
