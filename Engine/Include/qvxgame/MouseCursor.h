#pragma once
// The game's own mouse cursor: a set of named, optionally animated cursor
// shapes from a cursor-set file (docs/formats.md, "Cursor sets"), its
// position in window pixels, in the 2D layout and in the scene, and the
// tooltip shown next to it. In "Windows cursor" mode the system cursor is
// shown instead and nothing is drawn.
#include <string>
#include <vector>

#include "qvxgame/BaseObject.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CCamera;

class CMouseCursor : public CBaseObject {
 public:
  struct SShape {
    std::wstring name;
    std::wstring texture;
    float width = 32, height = 32;  // drawn size in layout units
    float hotX = 0, hotY = 0;       // hot spot from the top-left corner
    int frames = 1;                 // frames side by side in the texture
    float fps = 10;
    bool loop = true;
  };
  struct SHintStyle {
    std::wstring name;
    std::wstring texture;  // back of the tooltip, empty for none
    std::wstring font;
    float offsetX = 16, offsetY = -24;
  };

  explicit CMouseCursor(CGameCore* core = nullptr);
  using CBaseObject::Load;

  // Loads a cursor set. Returns 0, negative (logged) when the file is
  // missing or holds no cursor; the current shape becomes the first one.
  long Load(const std::wstring& file);
  // Selects a shape by name or by its place in the file; the animation
  // starts over when the shape changes, or when "restart" is nonzero.
  // False (and no change) for an unknown shape.
  bool SetCursor(const std::wstring& name, int restart);
  bool SetCursor(int index, int restart);
  const std::wstring& GetCursorName() const;
  int GetFrame() const { return mFrame; }
  const std::vector<SShape>& GetShapes() const { return mShapes; }

  // Sizes used to convert window pixels to the 2D layout.
  void SetScreenInfo(float backBufferW, float backBufferH, float layoutW, float layoutH);
  // The position: "fromPixels" nonzero takes window pixels (origin top
  // left, y down), 0 takes layout coordinates (centred, y up).
  void SetPosition2D(const qvxmath::Vec3& p, int fromPixels);
  // "layout" nonzero gives layout coordinates, 0 window pixels.
  void GetPosition2D(qvxmath::Vec3& out, int layout) const;
  // The scene point under the cursor through the camera (see
  // CCamera::OrthoScreenToWorld); without a camera (x, 0, y).
  void SetCamera(const CCamera* camera) { mCamera = camera; }
  qvxmath::Vec3 GetPosition3D(int onPlane) const;
  // The window pixel of a layout point (x right, y up, centred on 0): the
  // inverse of SetPosition2D from pixels.
  qvxmath::Vec3 PixelsOfLayout(const qvxmath::Vec3& layout) const;
  // Puts the cursor over a scene point.
  void SetPosition3D(const qvxmath::Vec3& world, int onPlane);

  void SetWindowsCursor(int on) { mWindowsCursor = on != 0; }
  bool IsWindow() const { return mWindowsCursor; }

  // Shows a tooltip for this frame at a layout point (the cursor's own
  // place when "atCursor" is nonzero), in a hint style, aligned by "align".
  void SetHint(const qvxmath::Vec3& position, const std::wstring& style, const std::wstring& text, int atCursor,
               int align);
  bool HasHint() const { return mHintOn; }
  const std::wstring& GetHintText() const { return mHintText; }

  // Advances the animation and ends the previous frame's tooltip.
  long Update(float dt, CMouseCursor* cursor) override;
  // Draws the shape and the tooltip (nothing in Windows cursor mode).
  long Render() override;
  // Draws only the tooltip, in either mode: beside the system cursor the
  // tooltip is all the game draws.
  long RenderHint();
  void Release(int flags = 0) override;

 private:
  std::vector<SShape> mShapes;
  std::vector<SHintStyle> mHints;
  int mCurrent = -1;
  int mFrame = 0;
  float mTime = 0.0f;
  float mX = 0, mY = 0;  // layout coordinates
  float mBackW = 1280, mBackH = 960, mLayoutW = 1280, mLayoutH = 960;
  const CCamera* mCamera = nullptr;
  bool mWindowsCursor = false;
  bool mHintOn = false;
  std::wstring mHintText, mHintStyle;
  float mHintX = 0, mHintY = 0;
  int mHintAlign = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
