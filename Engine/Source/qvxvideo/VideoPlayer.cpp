#include "qvxvideo/VideoPlayer.h"

namespace qvxvideo {

CVideoPlayer::CVideoPlayer() = default;
CVideoPlayer::~CVideoPlayer() = default;

}  // namespace qvxvideo
