/*
 * Plays an Ogg file held in memory, decoding Theora pictures to RGBA and Vorbis sound to float
 * samples. Open reads the headers and sets up the decoders; each NextFrame call then pulls pages
 * until one picture is ready. Sound pages met on the way are decoded at once and pile up until
 * TakeAudio collects them, so sound advances only as pictures are requested. The public class
 * forwards to Impl, which owns the bytes and the library states.
 */
#include "qvxvideo/TheoraClip.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

namespace qvxvideo {

namespace {
// Frames larger than this are refused: no clip of the game comes near it,
// and a damaged header must not make us allocate gigabytes.
constexpr long long kMaxPixels = 4096LL * 4096LL;
constexpr size_t kChunk = 8192;
// Sound decoded ahead of the pictures is capped (a stream whose pictures are
// damaged must not pile up minutes of sound).
constexpr size_t kMaxAudioSamples = 48000 * 2 * 30;
}  // namespace

// The have, init and ready flags record which library states are live, so Reset frees just those.
struct CTheoraClip::Impl {
  std::vector<uint8_t> bytes;
  // Offset in bytes of the first byte not yet handed to sync.
  size_t fed = 0;
  bool open = false;
  bool ended = false;

  ogg_sync_state sync{};
  bool syncInit = false;

  ogg_stream_state videoStream{};
  bool haveVideo = false;
  th_info info{};
  th_comment comment{};
  // Allocated by th_decode_headerin while the headers are read; needed to create dec.
  th_setup_info* setup = nullptr;
  th_dec_ctx* dec = nullptr;
  int videoHeaders = 0;

  ogg_stream_state audioStream{};
  bool haveAudio = false;
  vorbis_info vinfo{};
  vorbis_comment vcomment{};
  vorbis_dsp_state vdsp{};
  vorbis_block vblock{};
  bool vorbisReady = false;
  int audioHeaders = 0;

  // Index of the last picture delivered; -1 until there is one.
  long long frameIndex = -1;
  std::vector<uint8_t> rgba;
  // Samples with their channels interleaved, waiting for TakeAudio.
  std::vector<float> audio;

  ~Impl() { Reset(); }

  // Works from a half-finished ReadHeaders too, since each group is freed only if its flag is set,
  // and a second call frees nothing twice. bytes is kept, which Rewind relies on, and so is the
  // last picture in rgba.
  void Reset() {
    if (dec) th_decode_free(dec);
    dec = nullptr;
    if (setup) th_setup_free(setup);
    setup = nullptr;
    if (haveVideo) {
      ogg_stream_clear(&videoStream);
      th_info_clear(&info);
      th_comment_clear(&comment);
    }
    haveVideo = false;
    videoHeaders = 0;
    if (vorbisReady) {
      // The block was initialised from vdsp, and vdsp refers to vinfo, so they are cleared in the
      // order block, dsp, info.
      vorbis_block_clear(&vblock);
      vorbis_dsp_clear(&vdsp);
    }
    vorbisReady = false;
    if (haveAudio) {
      ogg_stream_clear(&audioStream);
      vorbis_info_clear(&vinfo);
      vorbis_comment_clear(&vcomment);
    }
    haveAudio = false;
    audioHeaders = 0;
    if (syncInit) ogg_sync_clear(&sync);
    syncInit = false;
    fed = 0;
    open = false;
    ended = false;
    frameIndex = -1;
    audio.clear();
  }

  // Feeds the next chunk of bytes to the page reader; false when all are in.
  bool Feed() {
    if (fed >= bytes.size()) return false;
    // The last chunk is shorter: 20000 bytes go in as 8192, 8192 and 3616.
    size_t n = std::min(kChunk, bytes.size() - fed);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(n));
    if (!buf) return false;
    std::memcpy(buf, bytes.data() + fed, n);
    ogg_sync_wrote(&sync, static_cast<long>(n));
    fed += n;
    return true;
  }

  // The next page; false when the bytes are used up.
  bool NextPage(ogg_page& page) {
    for (;;) {
      // 0 means that sync needs more bytes to complete a page.
      int r = ogg_sync_pageout(&sync, &page);
      if (r == 1) return true;
      // r == -1: bytes skipped to find the next page; go on.
      if (r == 0 && !Feed()) return false;
    }
  }

  void DecodeAudioPackets() {
    if (!vorbisReady) return;
    ogg_packet op;
    while (ogg_stream_packetout(&audioStream, &op) > 0) {
      if (vorbis_synthesis(&vblock, &op) != 0) continue;
      vorbis_synthesis_blockin(&vdsp, &vblock);
      float** pcm = nullptr;
      int frames;
      while ((frames = vorbis_synthesis_pcmout(&vdsp, &pcm)) > 0) {
        int ch = vinfo.channels;
        // A batch that would pass the cap is dropped whole, but vorbis_synthesis_read below must
        // still consume it, or pcmout would keep returning the same samples.
        if (audio.size() + static_cast<size_t>(frames) * ch <= kMaxAudioSamples)
          for (int i = 0; i < frames; ++i)
            for (int c = 0; c < ch; ++c) audio.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
        vorbis_synthesis_read(&vdsp, frames);
      }
    }
  }

  // Hands a page to the stream with its serial number; pages of other streams are ignored. Video
  // packets stay queued for NextFrame, while sound is decoded right away.
  void Route(ogg_page& page) {
    int serial = ogg_page_serialno(&page);
    if (haveVideo && serial == videoStream.serialno) {
      ogg_stream_pagein(&videoStream, &page);
    } else if (haveAudio && serial == audioStream.serialno) {
      ogg_stream_pagein(&audioStream, &page);
      DecodeAudioPackets();
    }
  }

  bool ReadHeaders() {
    ogg_sync_init(&sync);
    syncInit = true;
    ogg_page page;
    bool inBos = true;
    // First the beginning-of-stream pages, each starting one logical stream.
    while (inBos) {
      if (!NextPage(page)) return false;
      if (!ogg_page_bos(&page)) {
        inBos = false;
        break;
      }
      // The codec is unknown until the first packet is tried, so the page goes into a temporary
      // stream first.
      ogg_stream_state probe;
      ogg_stream_init(&probe, ogg_page_serialno(&page));
      ogg_stream_pagein(&probe, &page);
      ogg_packet op;
      bool kept = false;
      // Peeking leaves the packet in the probe, so both codecs can be offered it; whichever
      // accepts it takes it out.
      if (ogg_stream_packetpeek(&probe, &op) == 1) {
        if (!haveVideo) {
          th_info_init(&info);
          th_comment_init(&comment);
          if (th_decode_headerin(&info, &comment, &setup, &op) > 0) {
            ogg_stream_packetout(&probe, &op);
            // The copy takes over the buffers owned by probe, so a kept probe must not be cleared.
            // The first stream of each kind wins.
            std::memcpy(&videoStream, &probe, sizeof(probe));
            haveVideo = kept = true;
            videoHeaders = 1;
          } else {
            th_info_clear(&info);
            th_comment_clear(&comment);
          }
        }
        if (!kept && !haveAudio) {
          vorbis_info_init(&vinfo);
          vorbis_comment_init(&vcomment);
          if (vorbis_synthesis_headerin(&vinfo, &vcomment, &op) == 0) {
            ogg_stream_packetout(&probe, &op);
            std::memcpy(&audioStream, &probe, sizeof(probe));
            haveAudio = kept = true;
            audioHeaders = 1;
          } else {
            vorbis_info_clear(&vinfo);
            vorbis_comment_clear(&vcomment);
          }
        }
      }
      if (!kept) ogg_stream_clear(&probe);
    }
    if (!haveVideo) return false;
    // The non-BOS page already read belongs to one of the streams.
    Route(page);
    // Then the remaining header packets.
    for (;;) {
      ogg_packet op;
      // Peeked, not taken out: the packet that ends the headers is already picture data and must
      // remain queued for NextFrame.
      while (videoHeaders < 3 && ogg_stream_packetpeek(&videoStream, &op) == 1) {
        int r = th_decode_headerin(&info, &comment, &setup, &op);
        if (r < 0) return false;
        if (r == 0) {
          videoHeaders = 3;  // a data packet: the headers are complete
          break;
        }
        ogg_stream_packetout(&videoStream, &op);
        ++videoHeaders;
      }
      while (haveAudio && audioHeaders < 3 && ogg_stream_packetout(&audioStream, &op) == 1) {
        if (vorbis_synthesis_headerin(&vinfo, &vcomment, &op) != 0) {
          // A damaged sound track: the clip plays without sound.
          ogg_stream_clear(&audioStream);
          vorbis_info_clear(&vinfo);
          vorbis_comment_clear(&vcomment);
          haveAudio = false;
          break;
        }
        ++audioHeaders;
      }
      if (videoHeaders >= 3 && (!haveAudio || audioHeaders >= 3)) break;
      if (!NextPage(page)) return false;
      if (haveVideo && ogg_page_serialno(&page) == videoStream.serialno)
        ogg_stream_pagein(&videoStream, &page);
      else if (haveAudio && ogg_page_serialno(&page) == audioStream.serialno)
        ogg_stream_pagein(&audioStream, &page);
    }
    // No setup header was seen, so a decoder cannot be created.
    if (!setup) return false;
    // The frame rate is a divisor in GetFps and GetFrameTime, so neither part may be 0. The
    // picture area must lie inside the coded frame because Convert reads at that offset.
    if (info.pic_width == 0 || info.pic_height == 0 || info.fps_numerator == 0 || info.fps_denominator == 0 ||
        static_cast<long long>(info.frame_width) * info.frame_height > kMaxPixels ||
        info.pic_x + info.pic_width > info.frame_width || info.pic_y + info.pic_height > info.frame_height)
      return false;
    dec = th_decode_alloc(&info, setup);
    if (!dec) return false;
    if (haveAudio) {
      // Unusable sound parameters drop the sound track only; the pictures still play.
      if (vinfo.channels < 1 || vinfo.channels > 8 || vinfo.rate <= 0 || vorbis_synthesis_init(&vdsp, &vinfo) != 0) {
        ogg_stream_clear(&audioStream);
        vorbis_info_clear(&vinfo);
        vorbis_comment_clear(&vcomment);
        haveAudio = false;
      } else {
        vorbis_block_init(&vdsp, &vblock);
        vorbisReady = true;
        // Sound packets that arrived along with the headers are already queued.
        DecodeAudioPackets();
      }
    }
    // Four bytes per pixel, all zero until the first Convert.
    rgba.assign(static_cast<size_t>(info.pic_width) * info.pic_height * 4, 0);
    return true;
  }

  // Turns the visible part of the decoded frame into RGBA using integer factors scaled by 256.
  // Adding 128 before the shift rounds, and the clamp catches overshoot. With neutral chroma, luma
  // 16 gives 0 and luma 235 gives (219 * 298 + 128) >> 8 = 255.
  void Convert() {
    th_ycbcr_buffer buf;
    if (th_decode_ycbcr_out(dec, buf) != 0) return;
    // Shifts from luma to chroma positions: 4:2:0 halves both axes, 4:2:2 only x, and 4:4:4
    // neither.
    int xs = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    int ys = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
    const int px = static_cast<int>(info.pic_x), py = static_cast<int>(info.pic_y);
    for (int y = 0; y < h; ++y) {
      // The planes hold the whole coded frame, so the picture offset is added before the chroma
      // shift: with py 8 in 4:2:0, row 0 reads luma row 8 and chroma row 4.
      const int fy = y + py;
      if (fy >= buf[0].height) break;
      const unsigned char* yl = buf[0].data + fy * buf[0].stride;
      const unsigned char* cb = buf[1].data + (fy >> ys) * buf[1].stride;
      const unsigned char* cr = buf[2].data + (fy >> ys) * buf[2].stride;
      uint8_t* out = rgba.data() + static_cast<size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        const int fx = x + px;
        int Y = (yl[fx] - 16) * 298;
        int U = cb[fx >> xs] - 128;
        int V = cr[fx >> xs] - 128;
        out[0] = static_cast<uint8_t>(std::clamp((Y + 409 * V + 128) >> 8, 0, 255));
        out[1] = static_cast<uint8_t>(std::clamp((Y - 100 * U - 208 * V + 128) >> 8, 0, 255));
        out[2] = static_cast<uint8_t>(std::clamp((Y + 516 * U + 128) >> 8, 0, 255));
        out[3] = 255;
        out += 4;
      }
    }
  }

  // Drains the queued video packets first and reads another page only when none is ready, so the
  // end is reported after the last queued picture.
  bool NextFrame() {
    if (!open || ended) return false;
    for (;;) {
      ogg_packet op;
      int r = ogg_stream_packetout(&videoStream, &op);
      if (r > 0) {
        ogg_int64_t granule = -1;
        int d = th_decode_packetin(dec, &op, &granule);
        // TH_DUPFRAME repeats the previous picture: it counts as a frame and takes up time, but
        // rgba is already right.
        if (d == 0 || d == TH_DUPFRAME) {
          long long index = granule >= 0 ? th_granule_frame(dec, granule) : frameIndex + 1;
          // Keeps the index rising even if the stream's position does not: after frame 7, a
          // position of 5 becomes 8.
          if (index <= frameIndex) index = frameIndex + 1;
          frameIndex = index;
          if (d == 0) Convert();
          return true;
        }
        continue;  // a damaged packet is skipped
      }
      ogg_page page;
      if (!NextPage(page)) {
        ended = true;
        return false;
      }
      Route(page);
    }
  }
};

CTheoraClip::CTheoraClip() : mImpl(std::make_unique<Impl>()) {}
CTheoraClip::~CTheoraClip() = default;

// Closes the current clip first. Success leaves no picture decoded yet, and failure leaves the
// clip closed with no bytes.
bool CTheoraClip::Open(std::vector<uint8_t> bytes) {
  mImpl->Reset();
  mImpl->bytes = std::move(bytes);
  if (!mImpl->ReadHeaders()) {
    mImpl->Reset();
    mImpl->bytes.clear();
    return false;
  }
  mImpl->open = true;
  return true;
}

void CTheoraClip::Close() {
  mImpl->Reset();
  mImpl->bytes.clear();
}

bool CTheoraClip::IsOpen() const { return mImpl->open; }

bool CTheoraClip::Rewind() {
  if (!mImpl->open) return false;
  // The bytes are moved out and back in without a copy, and Open starts again from the headers.
  // Sound not yet taken is lost.
  std::vector<uint8_t> bytes = std::move(mImpl->bytes);
  return Open(std::move(bytes));
}

int CTheoraClip::GetWidth() const { return mImpl->open ? static_cast<int>(mImpl->info.pic_width) : 0; }
int CTheoraClip::GetHeight() const { return mImpl->open ? static_cast<int>(mImpl->info.pic_height) : 0; }
double CTheoraClip::GetFps() const {
  return mImpl->open ? static_cast<double>(mImpl->info.fps_numerator) / mImpl->info.fps_denominator : 0.0;
}
bool CTheoraClip::HasAudio() const { return mImpl->open && mImpl->vorbisReady; }
int CTheoraClip::GetAudioRate() const { return HasAudio() ? static_cast<int>(mImpl->vinfo.rate) : 0; }
int CTheoraClip::GetAudioChannels() const { return HasAudio() ? mImpl->vinfo.channels : 0; }

bool CTheoraClip::NextFrame() { return mImpl->NextFrame(); }
bool CTheoraClip::AtEnd() const { return !mImpl->open || mImpl->ended; }
long long CTheoraClip::GetFrameIndex() const { return mImpl->frameIndex; }
// Frame 45 at 30 fps gives 1.5 seconds. The test for a negative index also covers a closed clip,
// whose GetFps is 0.
double CTheoraClip::GetFrameTime() const {
  return mImpl->frameIndex < 0 ? 0.0 : static_cast<double>(mImpl->frameIndex) / GetFps();
}
double CTheoraClip::GetNextFrameTime() const {
  return mImpl->open ? static_cast<double>(mImpl->frameIndex + 1) / GetFps() : 0.0;
}
const std::vector<uint8_t>& CTheoraClip::GetRgba() const { return mImpl->rgba; }

// Appends to out, keeping what it already holds, and empties the queue, which makes room under the
// sample cap.
void CTheoraClip::TakeAudio(std::vector<float>& out) {
  out.insert(out.end(), mImpl->audio.begin(), mImpl->audio.end());
  mImpl->audio.clear();
}

}  // namespace qvxvideo
