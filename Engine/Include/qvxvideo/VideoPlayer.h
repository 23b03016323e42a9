#pragma once
// Clip playback timing and sound for video objects.
namespace qvxvideo {

class CVideoPlayer {
 public:
  CVideoPlayer();
  virtual ~CVideoPlayer();
  CVideoPlayer(const CVideoPlayer&) = delete;
  CVideoPlayer& operator=(const CVideoPlayer&) = delete;
};

}  // namespace qvxvideo
