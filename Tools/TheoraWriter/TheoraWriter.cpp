/*
 * Compresses pictures and sound into packets, packs these into Ogg pages and appends the pages to
 * one growing byte vector. Begin sets up the encoders and writes the headers; AddFrame and
 * AddAudio may then alternate, and Finish closes both streams and hands the bytes over. Video runs
 * one frame behind, since the encoder must be told which frame is the last. Sound packets queue in
 * their stream until a frame is encoded or Finish runs, which interleaves the two tracks.
 */
#include "qvxvideo/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace qvxvideo {

struct CTheoraWriter::Impl {
  bool begun = false;
  int width = 0, height = 0;
  int channels = 0;
  th_info info{};
  th_enc_ctx* enc = nullptr;
  ogg_stream_state vs{};
  vorbis_info vi{};
  vorbis_comment vc{};
  vorbis_dsp_state vd{};
  vorbis_block vb{};
  ogg_stream_state as{};
  std::vector<uint8_t> y, cb, cr;
  // True while the planes hold a converted frame that the encoder has not yet received.
  bool pending = false;
  std::vector<uint8_t> out;

  ~Impl() { Clear(); }

  void Clear() {
    // Without this guard, a second call, or one before Begin succeeds, would free state that was
    // never set up.
    if (!begun) return;
    th_encode_free(enc);
    enc = nullptr;
    th_info_clear(&info);
    ogg_stream_clear(&vs);
    if (channels > 0) {
      // The block and the analysis state refer to vi, so vi is cleared after them.
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
      vorbis_comment_clear(&vc);
      vorbis_info_clear(&vi);
      ogg_stream_clear(&as);
    }
    begun = false;
  }

  void Write(const ogg_page& p) {
    // A page points into the stream's own memory, which later calls on that stream reuse, so its
    // bytes are copied at once.
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  }

  // With flush, a partly filled page is written too; without it, packets wait until libogg
  // considers a page full.
  void Drain(ogg_stream_state& s, bool flush) {
    ogg_page p;
    while (flush ? ogg_stream_flush(&s, &p) : ogg_stream_pageout(&s, &p)) Write(p);
  }

  void DrainAudioPackets() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is requested here because the bitrate manager takes the block and gives out its
      // packets below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) ogg_stream_packetin(&as, &op);
    }
  }

  bool EncodePending(int last) {
    th_ycbcr_buffer buf;
    int fw = static_cast<int>(info.frame_width), fh = static_cast<int>(info.frame_height);
    buf[0] = {fw, fh, fw, y.data()};
    buf[1] = {fw / 2, fh / 2, fw / 2, cb.data()};
    buf[2] = {fw / 2, fh / 2, fw / 2, cr.data()};
    if (th_encode_ycbcr_in(enc, buf) != 0) return false;
    ogg_packet op;
    while (th_encode_packetout(enc, last, &op) > 0) ogg_stream_packetin(&vs, &op);
    // Full sound pages go out before this frame's video pages; AddAudio itself writes none.
    if (channels > 0) Drain(as, false);
    Drain(vs, false);
    pending = false;
    return true;
  }
};

CTheoraWriter::CTheoraWriter() : mImpl(std::make_unique<Impl>()) {}
CTheoraWriter::~CTheoraWriter() = default;

bool CTheoraWriter::Begin(int width, int height, int fpsNum, int fpsDen, int audioRate, int audioChannels,
                          int quality) {
  Impl& m = *mImpl;
  m.Clear();
  m.out.clear();
  if (width <= 0 || height <= 0 || fpsNum <= 0 || fpsDen <= 0) return false;
  m.width = width;
  m.height = height;
  th_info_init(&m.info);
  // Theora codes whole 16-pixel macroblocks, so the size is rounded up: 100 becomes 115 & ~15 =
  // 112. The picture size keeps the real 100.
  m.info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
  m.info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
  m.info.pic_width = static_cast<ogg_uint32_t>(width);
  m.info.pic_height = static_cast<ogg_uint32_t>(height);
  m.info.pic_x = 0;
  m.info.pic_y = 0;
  m.info.fps_numerator = static_cast<ogg_uint32_t>(fpsNum);
  m.info.fps_denominator = static_cast<ogg_uint32_t>(fpsDen);
  m.info.aspect_numerator = 1;
  m.info.aspect_denominator = 1;
  m.info.colorspace = TH_CS_UNSPECIFIED;
  m.info.pixel_fmt = TH_PF_420;
  m.info.target_bitrate = 0;
  m.info.quality = std::clamp(quality, 0, 63);
  m.info.keyframe_granule_shift = 6;
  m.enc = th_encode_alloc(&m.info);
  if (!m.enc) {
    th_info_clear(&m.info);
    return false;
  }
  m.begun = true;
  m.channels = 0;
  ogg_stream_init(&m.vs, 0x7468);
  size_t fw = m.info.frame_width, fh = m.info.frame_height;
  // Video black. Pixels beyond the picture keep this value, as AddFrame writes only inside it.
  m.y.assign(fw * fh, 16);
  m.cb.assign(fw * fh / 4, 128);
  m.cr.assign(fw * fh / 4, 128);

  th_comment tc;
  th_comment_init(&tc);
  ogg_packet op;
  // The Theora stream's first page must come first in the file.
  bool first = true;
  // The later header packets stay queued until Vorbis's first page is out, because Ogg wants every
  // stream's opening page before any other page.
  while (th_encode_flushheader(m.enc, &tc, &op) > 0) {
    ogg_stream_packetin(&m.vs, &op);
    if (first) {
      m.Drain(m.vs, true);
      first = false;
    }
  }
  th_comment_clear(&tc);

  if (audioChannels > 0 && audioRate > 0) {
    vorbis_info_init(&m.vi);
    if (vorbis_encode_init_vbr(&m.vi, audioChannels, audioRate, 0.3f) != 0) {
      vorbis_info_clear(&m.vi);
      // channels is still 0 here, so this frees only the Theora side; vi was cleared just above.
      m.Clear();
      return false;
    }
    m.channels = audioChannels;
    vorbis_comment_init(&m.vc);
    vorbis_analysis_init(&m.vd, &m.vi);
    vorbis_block_init(&m.vd, &m.vb);
    ogg_stream_init(&m.as, 0x766f);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&m.vd, &m.vc, &h0, &h1, &h2);
    ogg_stream_packetin(&m.as, &h0);
    m.Drain(m.as, true);  // the Vorbis first page, right after Theora's
    ogg_stream_packetin(&m.as, &h1);
    ogg_stream_packetin(&m.as, &h2);
  }
  // The remaining headers, each stream's on pages of their own.
  m.Drain(m.vs, true);
  if (m.channels > 0) m.Drain(m.as, true);
  return true;
}

bool CTheoraWriter::AddFrame(const uint8_t* rgba) {
  Impl& m = *mImpl;
  if (!m.begun || !rgba) return false;
  // The planes are about to be overwritten, so the held frame is encoded first. If that fails, the
  // new frame is not taken.
  if (m.pending && !m.EncodePending(0)) return false;
  const size_t fw = m.info.frame_width;
  for (int yy = 0; yy < m.height; ++yy)
    for (int x = 0; x < m.width; ++x) {
      const uint8_t* p = rgba + (static_cast<size_t>(yy) * m.width + x) * 4;
      int r = p[0], g = p[1], b = p[2];
      // Integer BT.601 conversion to limited range: white gives (220 * 255 + 128) >> 8 = 219, plus
      // 16 = 235. Alpha is ignored.
      m.y[yy * fw + x] = static_cast<uint8_t>(std::clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16, 0, 255));
      // Chroma has half the resolution each way and takes the top left pixel of each 2x2 block,
      // without averaging.
      if ((x & 1) == 0 && (yy & 1) == 0) {
        size_t c = (yy / 2) * (fw / 2) + x / 2;
        m.cb[c] = static_cast<uint8_t>(std::clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128, 0, 255));
        m.cr[c] = static_cast<uint8_t>(std::clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128, 0, 255));
      }
    }
  m.pending = true;
  return true;
}

bool CTheoraWriter::AddAudio(const float* samples, int frames) {
  Impl& m = *mImpl;
  if (!m.begun || m.channels == 0 || !samples || frames <= 0) return false;
  float** buf = vorbis_analysis_buffer(&m.vd, frames);
  // Splits the interleaved input into one array per channel: in stereo, frame 3 of channel 1 is
  // samples[7].
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < m.channels; ++c) buf[c][i] = samples[i * m.channels + c];
  vorbis_analysis_wrote(&m.vd, frames);
  m.DrainAudioPackets();
  return true;
}

bool CTheoraWriter::Finish(std::vector<uint8_t>& out) {
  Impl& m = *mImpl;
  if (!m.begun) return false;
  if (m.channels > 0) {
    // Zero samples tell Vorbis that the sound has ended, which releases the remaining blocks.
    vorbis_analysis_wrote(&m.vd, 0);
    m.DrainAudioPackets();
  }
  if (m.pending) m.EncodePending(1);
  if (m.channels > 0) m.Drain(m.as, true);
  m.Drain(m.vs, true);
  // Clear leaves the finished bytes alone, so they can still be moved out, and Begin may start
  // another clip.
  m.Clear();
  out = std::move(m.out);
  m.out.clear();
  return true;
}

}  // namespace qvxvideo
