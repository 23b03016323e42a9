/*
 * Holds a mouse cursor's shapes, position and hint text, and submits them as 2D draw calls. Load
 * reads shapes and hint styles from XML and selects the first shape. The position is kept in
 * layout units with the origin at the screen's centre and y upwards; the conversion methods lead
 * from there to back buffer pixels and, through the camera, to the world. Update moves the shape's
 * frames on and switches the hint off, so a hint must be set again after each Update to be drawn
 * by Render.
 */
#include "qvxgame/MouseCursor.h"

#include <cmath>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/Camera.h"

namespace qvxgame {

using qvxmath::Vec3;

namespace {
// A missing attribute and one that is not a finite number both give the fallback, so the shape
// fields read here hold no NaN or infinity.
float FloatAttr(const TiXmlElement* e, const char* name, float fallback) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::string_view(name));
  if (!a) return fallback;
  const float v = a->FloatValue();
  return std::isfinite(v) ? v : fallback;
}
std::wstring TextAttr(const TiXmlElement* e, const char* name) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::string_view(name));
  return a ? a->ValueUtf8() : std::wstring();
}
}  // namespace

CMouseCursor::CMouseCursor(CGameCore* core) : CBaseObject(core) {}

long CMouseCursor::Load(const std::wstring& file) {
  // The old shapes go before the file is opened; a failed load therefore leaves no current cursor,
  // and Render draws nothing.
  mShapes.clear();
  mHints.clear();
  mCurrent = -1;
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No find cursor file %s", file.c_str());
    return -1;
  }
  const TiXmlElement* root = doc.RootElement();
  for (const TiXmlElement* e = root ? root->IterateChildrenElementUpper("Cursor", nullptr) : nullptr; e;
       e = root->IterateChildrenElementUpper("Cursor", e)) {
    SShape s;
    s.name = TextAttr(e, "Name");
    // SetCursor finds shapes by name, so one without a name is left out.
    if (s.name.empty()) {
      KEST_LOG_WARNING(L"Cursor without name in %s", file.c_str());
      continue;
    }
    s.texture = TextAttr(e, "Texture");
    s.width = std::fabs(FloatAttr(e, "Width", 32));
    s.height = std::fabs(FloatAttr(e, "Height", 32));
    s.hotX = FloatAttr(e, "HotX", 0);
    s.hotY = FloatAttr(e, "HotY", 0);
    const float frames = FloatAttr(e, "Frames", 1);
    // Keeps the count between 1 and 256: 4.7 becomes 4, while 0 or 300 becomes 1. Render divides
    // by this number, so it must not reach zero.
    s.frames = frames >= 1 && frames <= 256 ? static_cast<int>(frames) : 1;
    s.fps = std::fabs(FloatAttr(e, "Fps", 10));
    s.loop = FloatAttr(e, "Loop", 1) != 0;
    mShapes.push_back(s);
  }
  for (const TiXmlElement* e = root ? root->IterateChildrenElementUpper("Hint", nullptr) : nullptr; e;
       e = root->IterateChildrenElementUpper("Hint", e)) {
    SHintStyle h;
    h.name = TextAttr(e, "Name");
    h.texture = TextAttr(e, "Texture");
    h.font = TextAttr(e, "Font");
    h.offsetX = FloatAttr(e, "OffsetX", 16);
    h.offsetY = FloatAttr(e, "OffsetY", -24);
    mHints.push_back(h);
  }
  if (mShapes.empty()) {
    KEST_LOG_ERROR(L"No cursor in file %s", file.c_str());
    return -1;
  }
  mCurrent = 0;
  mFrame = 0;
  mTime = 0;
  return 0;
}

// The name must match in case as well, and the first of several shapes with the same name is
// taken.
bool CMouseCursor::SetCursor(const std::wstring& name, int restart) {
  for (size_t i = 0; i < mShapes.size(); ++i)
    if (mShapes[i].name == name) return SetCursor(static_cast<int>(i), restart);
  return false;
}

bool CMouseCursor::SetCursor(int index, int restart) {
  if (index < 0 || index >= static_cast<int>(mShapes.size())) return false;
  // Choosing the current shape again without restart lets its animation run on, so a caller may
  // repeat the call each frame.
  if (index != mCurrent || restart) {
    mFrame = 0;
    mTime = 0;
  }
  mCurrent = index;
  return true;
}

const std::wstring& CMouseCursor::GetCursorName() const {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::wstring none;
  return mCurrent >= 0 ? mShapes[static_cast<size_t>(mCurrent)].name : none;
}

void CMouseCursor::SetScreenInfo(float bw, float bh, float lw, float lh) {
  // A pair of sizes is taken only when both are above zero, because the conversions divide by
  // them; otherwise the former pair stays.
  if (bw > 0 && bh > 0) {
    mBackW = bw;
    mBackH = bh;
  }
  if (lw > 0 && lh > 0) {
    mLayoutW = lw;
    mLayoutH = lh;
  }
}

void CMouseCursor::SetPosition2D(const Vec3& p, int fromPixels) {
  if (fromPixels) {
    // With an 800 by 600 back buffer and a 400 by 300 layout, pixel (600, 150) becomes (100, 75).
    // GetPosition2D turns that back into (600, 150).
    mX = (p.x - mBackW * 0.5f) * mLayoutW / mBackW;
    mY = (mBackH * 0.5f - p.y) * mLayoutH / mBackH;
  } else {
    mX = p.x;
    mY = p.y;
  }
}

void CMouseCursor::GetPosition2D(Vec3& out, int layout) const {
  if (layout)
    out = Vec3(mX, mY, 0);
  else
    out = Vec3(mX * mBackW / mLayoutW + mBackW * 0.5f, mBackH * 0.5f - mY * mBackH / mLayoutH, 0);
}

Vec3 CMouseCursor::PixelsOfLayout(const Vec3& layout) const {
  return Vec3(layout.x * mBackW / mLayoutW + mBackW * 0.5f, mBackH * 0.5f - layout.y * mBackH / mLayoutH, 0);
}

Vec3 CMouseCursor::GetPosition3D(int onPlane) const {
  // Without a camera the layout's x and y serve as world x and z at height 0; SetPosition3D reads
  // them back the same way.
  if (!mCamera) return Vec3(mX, 0, mY);
  Vec3 out;
  mCamera->OrthoScreenToWorld(out, mLayoutW, mLayoutH, Vec3(mX, mY, 0), onPlane);
  return out;
}

void CMouseCursor::SetPosition3D(const Vec3& world, int) {
  if (!mCamera) {
    mX = world.x;
    mY = world.z;
    return;
  }
  Vec3 p;
  mCamera->OrthoWorldToScreen(p, mLayoutW, mLayoutH, world);
  mX = p.x;
  mY = p.y;
}

void CMouseCursor::SetHint(const Vec3& position, const std::wstring& style, const std::wstring& text, int atCursor,
                           int align) {
  mHintOn = !text.empty();
  mHintText = text;
  mHintStyle = style;
  // The cursor's position is copied at this moment, so the hint does not follow later moves until
  // it is set again.
  mHintX = atCursor ? mX : position.x;
  mHintY = atCursor ? mY : position.y;
  mHintAlign = align;
}

long CMouseCursor::Update(float dt, CMouseCursor*) {
  // Stands before the pause check, so a hint goes out on a paused cursor too.
  mHintOn = false;
  if (mCurrent < 0 || mPaused) return 0;
  const SShape& s = mShapes[static_cast<size_t>(mCurrent)];
  if (s.frames <= 1 || !(s.fps > 0) || !(dt > 0)) return 0;
  mTime += dt;
  const float period = 1.0f / s.fps;
  // A long step can pass several frames: at 10 frames per second a step of 0.25 moves on two
  // frames and keeps about 0.05. A shape that does not loop stays on its last frame.
  while (mTime >= period) {
    mTime -= period;
    if (mFrame + 1 < s.frames)
      ++mFrame;
    else if (s.loop)
      mFrame = 0;
  }
  return 0;
}

long CMouseCursor::Render() {
  if (mWindowsCursor || !mVisible || mCurrent < 0) return 0;
  const SShape& s = mShapes[static_cast<size_t>(mCurrent)];
  qvxcore::SDrawCall call;
  call.object = this;
  call.kind = qvxcore::EDrawKind::Sprite;
  call.texture = s.texture;
  call.alpha = mAlpha;
  call.render2D = true;
  // The hot spot sits on the position; y grows upwards in the layout.
  call.rect[0] = mX - s.hotX + s.width * 0.5f;
  // The first two values are the rectangle's centre. With a 32 by 32 shape, a hot spot of (0, 0)
  // and the position (100, 50), the centre is (116, 34).
  call.rect[1] = mY + s.hotY - s.height * 0.5f;
  call.rect[2] = s.width;
  call.rect[3] = s.height;
  // The frames lie side by side in one row of the texture; frame 1 of 4 covers u from 0.25 to 0.5.
  const float fw = 1.0f / static_cast<float>(s.frames);
  call.uv[0] = fw * static_cast<float>(mFrame);
  call.uv[1] = 0;
  call.uv[2] = fw * static_cast<float>(mFrame + 1);
  call.uv[3] = 1;
  qvxcore::SubmitDraw(call);
  return RenderHint();
}

long CMouseCursor::RenderHint() {
  if (!mVisible) return 0;
  if (mHintOn) {
    const SHintStyle* style = nullptr;
    // The search does not stop at a match, so the last style of that name counts. An unknown style
    // falls back to the offsets Load uses as defaults.
    for (const auto& h : mHints)
      if (h.name == mHintStyle) style = &h;
    const float ox = style ? style->offsetX : 16.0f, oy = style ? style->offsetY : -24.0f;
    qvxcore::SDrawCall text;
    text.object = this;
    text.kind = qvxcore::EDrawKind::Text;
    text.text = mHintText;
    text.texture = style ? style->texture : std::wstring();
    text.renderSetting = style ? style->font : std::wstring();
    text.alpha = mAlpha;
    text.render2D = true;
    text.rect[0] = mHintX + ox;
    text.rect[1] = mHintY + oy;
    // For text this slot carries the alignment, not a width.
    text.rect[2] = static_cast<float>(mHintAlign);
    qvxcore::SubmitDraw(text);
  }
  return 0;
}

void CMouseCursor::Release(int flags) {
  mShapes.clear();
  mHints.clear();
  mCurrent = -1;
  mHintOn = false;
  CBaseObject::Release(flags);
}

}  // namespace qvxgame
