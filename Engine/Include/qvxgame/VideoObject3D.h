#pragma once
// A video clip as a scene object: an Ogg Theora file decoded frame by frame
// into an RGBA picture, its Vorbis track played through the video player's
// sound system. Time advances by Update(dt); the picture shown is the last
// frame whose start time has come.
//
// Drawing: the current frame is kept as CPU pixels (GetFrameRgba). When a
// render system exists as the clip opens, a texture of the clip's size is
// created for it; UploadFrame copies each new frame into that texture and
// Render submits a textured quad of the drawn size with the object's
// temporary matrix and alpha (a Quad draw call). GetUploadCount and
// GetDrawLog keep what was done, with or without a render system.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/Texture.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxmath/Mat4.h"

#pragma GCC visibility push(default)

namespace qvxvideo {
class CVideoPlayer;
class CTheoraClip;
}  // namespace qvxvideo

namespace qvxcore {
class CRenderSystem;
}

namespace qvxgame {

class CVideoObject3D : public CBaseGeometryObject {
 public:
  struct SDrawRecord {
    long long frame = -1;
    int width = 0;
    int height = 0;
    float alpha = 1;
    bool render2D = false;
    unsigned texture = 0;     // the frame texture's id, 0 without a render system
    qvxmath::Mat4 transform;  // the object's temporary matrix
  };

  explicit CVideoObject3D(CGameCore* core);
  // A clip on a given player (tests and tools); the player may be null.
  explicit CVideoObject3D(qvxvideo::CVideoPlayer* player);
  ~CVideoObject3D() override;
  CVideoObject3D(const CVideoObject3D&) = delete;
  CVideoObject3D& operator=(const CVideoObject3D&) = delete;

  // From a scene's effect list: the Properties keys File (required), Name,
  // Width and Height (the clip's own size when absent). 0, or a negative
  // result when the clip cannot be made. The string the scene loader hands
  // on is its model file; a clip has no use for it (its name comes from the
  // properties).
  long Load(const TiXmlElement* properties, int flags) override;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  // Stops playback; the clip stays open.
  int UnLoad(int flags) override;
  // Closes the clip and resets the object.
  void Release(int flags = 0) override;

  // Opens "file" (a data name; video folders are searched) to be drawn at
  // width x height. False when the file is missing or not a Theora clip.
  bool CreateClip(int width, int height, const std::wstring& name, const std::wstring& file, int flags);

  // Plays once / looped from "startTime" seconds.
  bool Play(float startTime);
  bool PlayLoop(float startTime);
  void Stop(int flags = 0) override;
  // Holds the picture and the sound track; only a playing clip pauses.
  void Pause() override;
  void UnPause() override;
  bool IsStopped() const { return !mPlaying; }
  bool IsLooping() const { return mLoop; }

  long Update(float dt, CMouseCursor* cursor) override;
  long Render() override;

  void SetVolume(float volume);
  float GetVolume() const { return mVolume; }

  // Playback state.
  double GetTime() const { return mTime; }
  long long GetFrameIndex() const;
  double GetFrameTime() const;
  double GetFps() const;
  int GetClipWidth() const;
  int GetClipHeight() const;
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  const std::vector<uint8_t>& GetFrameRgba() const;
  bool HasClip() const;

  // Render hooks' record.
  int GetUploadCount() const { return mUploads; }
  // The frame texture (empty without a render system when the clip opened).
  const qvxcore::CTexture& GetTexture() const { return mTexture; }
  const std::vector<SDrawRecord>& GetDrawLog() const { return mDrawLog; }
  void ClearDrawLog() { mDrawLog.clear(); }

  // Called by the video player.
  void RefreshVolume();
  void RefreshPause();
  void DetachPlayer();
  // The sound-track stream on the audio device, -1 when none (tests).
  int GetAudioStream() const { return mStream; }

 protected:
  // Takes the new frame for drawing (texture upload once a device exists).
  virtual void UploadFrame();

 private:
  // Closes the clip and its sound track, keeping the object's place and looks.
  void CloseClip();
  void CreateTexture();
  void ReleaseTexture();
  bool Start(float startTime, bool loop);
  bool Restart();
  void SkipTo(double time);
  void FeedAudio();
  void CloseAudio();
  void OpenAudio();

  qvxvideo::CVideoPlayer* mPlayer = nullptr;
  std::unique_ptr<qvxvideo::CTheoraClip> mClip;
  std::wstring mFile;
  int mWidth = 0;
  int mHeight = 0;
  bool mPlaying = false;
  bool mLoop = false;
  bool mHaveFrame = false;
  float mVolume = 1;
  double mTime = 0;
  double mBase = 0;  // clip time of the current pass's start (looping)
  int mStream = -1;
  int mUploads = 0;
  qvxcore::CTexture mTexture;
  qvxcore::CRenderSystem* mTextureOwner = nullptr;
  std::vector<SDrawRecord> mDrawLog;
  std::vector<float> mAudio;
};

}  // namespace qvxgame

#pragma GCC visibility pop
