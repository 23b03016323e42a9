// Synthesises the demo's interface sounds (WAV), ambience and music (Ogg
// Vorbis) and writes the sound lists that name them.
#include "DemoSound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// A fixed generator so the demo's files are the same on every build.
uint32_t gNoise = 12345;
// The state is shared by Wind and Rustle, so adding, removing or reordering their calls in
// WriteDemoSounds changes the noise in the files written after that point. Bits 9 to 23 are used
// because the lowest bits of such a generator repeat after short periods; the resulting 0 to 32767
// maps onto -1 to 1.
float Noise() {
  gNoise = gNoise * 1664525u + 1013904223u;
  return static_cast<float>((gNoise >> 9) & 0x7FFF) / 16383.5f - 1.0f;
}

// An error from creating the folder is not looked at here: without the folder the stream fails to
// open, and the result is false.
bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Builds a 16-bit mono PCM file in memory, a 44-byte header and then the samples. Numbers go
// through p16 and p32, which put the low byte first as RIFF requires, whatever the host's byte
// order.
std::vector<uint8_t> Wav(const std::vector<float>& samples) {
  std::vector<uint8_t> b;
  auto p16 = [&](uint32_t v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
  };
  auto p32 = [&](uint32_t v) {
    p16(v & 0xFFFF);
    p16(v >> 16);
  };
  // Copies exactly four characters and no terminator, so a shorter tag needs padding, like the
  // space in "fmt ".
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  // The RIFF size leaves out its own 8 bytes, hence 36 plus the data. A 0.25 second tone has 5512
  // samples: 11024 data bytes, a RIFF size of 11060 and a file of 11068 bytes.
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  p32(36 + data);
  tag("WAVE");
  tag("fmt ");
  p32(16);
  p16(1);
  p16(1);
  p32(kRate);
  p32(kRate * 2);
  p16(2);
  p16(16);
  tag("data");
  p32(data);
  // Clamping before the conversion makes a loud sample flatten instead of wrapping round to the
  // opposite sign. 1.0 becomes 32000, a little under the 16-bit limit; -0.5 becomes -16000, stored
  // as the bytes 80 C1.
  for (float s : samples)
    p16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000))));
  return b;
}

// Encodes mono samples at kRate as a complete Ogg Vorbis stream in memory. Samples go in by blocks
// of up to 1024, finished packets move into the Ogg stream, and finished pages are copied to the
// output. With no samples the first pass signals the end at once.
std::vector<uint8_t> Ogg(const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // When the encoder refuses the settings, only vi has been set up, so only vi is cleared and the
  // caller gets an empty vector.
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.2f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5ea);
  ogg_packet h0, h1, h2;
  // A decoder needs these three header packets before any audio, and Vorbis audio must begin on a
  // fresh page. The flush below therefore forces the header pages out even when they are not full.
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page pg;
  // A page only points into the stream's own memory, which later calls reuse, so its header and
  // body are copied at once.
  auto write = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &pg)) write(pg);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // pos never passes the end, so the subtraction cannot underflow. When n reaches 0, reporting 0
    // samples is the encoder's end-of-stream signal and lets it mark the last packet.
    size_t n = std::min<size_t>(1024, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // Samples do not map one to one onto blocks, so a pass may yield none or several. Blocks,
    // packets and pages are all drained before more samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg)) {
          write(pg);
          if (ogg_page_eos(&pg)) eos = true;
        }
      }
    }
    // The end has been signalled and the encoder drained. If no page carried the end mark, the
    // partial pages still held are flushed and the loop stops here; otherwise another pass would
    // signal the end again.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &pg)) write(pg);
      eos = true;
    }
  }
  // The block and the analysis state depend on vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A tone gliding from f0 to f1 with a short attack and a decay.
std::vector<float> Tone(double seconds, double f0, double f1, double level) {
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> s(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    // Summing the phase sample by sample keeps the pitch on the glide. Multiplying the moving
    // frequency by the elapsed time instead would overshoot: a glide from 440 to 660 would reach
    // 880 at its end.
    phase += 2 * kPi * (f0 + (f1 - f0) * t) / kRate;
    // The attack takes 0.01 seconds, about 220 samples, and rises from zero. The squared decay is
    // down to a quarter halfway through and close to zero at the last sample, so neither end
    // clicks.
    double env = std::min(1.0, i / (0.01 * kRate)) * std::pow(1 - t, 2);
    s[i] = static_cast<float>(level * env * std::sin(phase));
  }
  return s;
}

// Filtered noise that starts and ends at the same level (loops cleanly).
std::vector<float> Wind(double seconds, double smooth, double level) {
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> s(n);
  double v = 0;
  for (size_t i = 0; i < n; ++i) {
    // A one-pole low-pass: v moves the fraction smooth of the way to each noise value. A smaller
    // smooth sounds deeper but also quieter (0.02 leaves about a tenth of the noise's strength,
    // 0.2 about a third), so level must be chosen together with it.
    v += (Noise() - v) * smooth;
    // The swell makes exactly one cycle over the buffer, from 0.6 up to 1.0, down to 0.2 and back,
    // so the loudness at the end meets the loudness at the start.
    double swell = 0.6 + 0.4 * std::sin(2 * kPi * i / n);
    s[i] = static_cast<float>(v * level * swell);
  }
  return s;
}

// A slow arpeggio of soft plucked notes; its length is a whole bar so it loops.
std::vector<float> Music(double seconds) {
  const double notes[] = {220.0, 261.63, 329.63, 392.0, 329.63, 261.63, 196.0, 246.94};
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> s(n, 0.0f);
  // The eight notes are played twice. For 8 seconds n is 176400 and a step is 11025 samples, half
  // a second. A note rings for two steps, over the start of the next one, which is why samples are
  // added; the second bound in the loop cuts the last note at the buffer's end.
  size_t step = n / 16;
  for (size_t k = 0; k < 16; ++k) {
    double f = notes[k % 8];
    for (size_t i = 0; i < step * 2 && k * step + i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      double env = std::exp(-t * 3.0);
      s[k * step + i] += static_cast<float>(0.25 * env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
    }
  }
  return s;
}

// A burst of filtered noise with a quick attack: paper, cloth, a page turned.
std::vector<float> Rustle(double seconds, double smooth, double level) {
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> s(n);
  double v = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    v += (Noise() - v) * smooth;
    // The attack lasts 441 samples, then the noise fades evenly to zero. The flutter swings
    // between 0.4 and 1.0 and always makes nine cycles, so a shorter sound flutters faster: 20 a
    // second at 0.45 seconds, 30 at 0.3.
    double env = std::min(1.0, i / (0.02 * kRate)) * (1 - t) * (0.7 + 0.3 * std::sin(2 * kPi * 9 * t));
    s[i] = static_cast<float>(level * env * v);
  }
  return s;
}

// Two tones one after the other: a small chime.
std::vector<float> Chime(double f0, double f1, double level) {
  // Each tone has its own attack and decay, so the first has nearly died away at the join and the
  // second starts from zero without a click.
  std::vector<float> s = Tone(0.18, f0, f0, level);
  const std::vector<float> b = Tone(0.35, f1, f1, level);
  s.insert(s.end(), b.begin(), b.end());
  return s;
}

// One row of the sound list; the fields become the attributes of a Sound element unchanged. The
// text is not escaped, so a name or file must not hold XML special characters such as an ampersand
// or a quote.
struct SSoundFile {
  const char* name;
  const char* file;
  int group;
  int loop;
  float volume;
};

}  // namespace

// Generates, encodes and writes the sound files one by one, then the two lists. The results are
// joined with &=, which does not short-circuit, so one failed file does not stop the others but
// still makes the function answer false.
bool WriteDemoSounds(const std::string& demoFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(demoFolder) / "DataLoc" / "Sounds";
  bool ok = true;
  ok &= WriteBytes(dir / "open.wav", Wav(Tone(0.25, 440, 660, 0.5)));
  ok &= WriteBytes(dir / "close.wav", Wav(Tone(0.25, 660, 440, 0.5)));
  ok &= WriteBytes(dir / "pass.wav", Wav(Tone(0.6, 300, 900, 0.4)));
  ok &= WriteBytes(dir / "tip.wav", Wav(Tone(0.35, 880, 990, 0.35)));
  ok &= WriteBytes(dir / "take.wav", Wav(Tone(0.4, 520, 1040, 0.45)));
  ok &= WriteBytes(dir / "plaque.wav", Wav(Tone(0.3, 350, 350, 0.4)));
  ok &= WriteBytes(dir / "hint.wav", Wav(Tone(0.8, 600, 1200, 0.35)));
  ok &= WriteBytes(dir / "intro.wav", Wav(Tone(2.0, 110, 220, 0.4)));
  ok &= WriteBytes(dir / "wind.ogg", Ogg(Wind(4.0, 0.02, 0.6)));
  ok &= WriteBytes(dir / "noise.ogg", Ogg(Wind(3.0, 0.2, 0.15)));
  ok &= WriteBytes(dir / "menu_music.ogg", Ogg(Music(8.0)));
  // The journal, the map, the library scroll and the collection plaque.
  ok &= WriteBytes(dir / "journal_open.wav", Wav(Rustle(0.45, 0.35, 0.8)));
  ok &= WriteBytes(dir / "journal_close.wav", Wav(Rustle(0.3, 0.25, 0.7)));
  ok &= WriteBytes(dir / "map_open.wav", Wav(Rustle(0.6, 0.12, 0.9)));
  ok &= WriteBytes(dir / "map_close.wav", Wav(Rustle(0.4, 0.1, 0.8)));
  ok &= WriteBytes(dir / "map_hover.wav", Wav(Tone(0.12, 1200, 1300, 0.25)));
  ok &= WriteBytes(dir / "scroll_open.wav", Wav(Rustle(0.5, 0.5, 0.7)));
  ok &= WriteBytes(dir / "scroll_close.wav", Wav(Rustle(0.35, 0.5, 0.6)));
  ok &= WriteBytes(dir / "collection_open.wav", Wav(Chime(660, 880, 0.35)));
  ok &= WriteBytes(dir / "collection_close.wav", Wav(Chime(880, 660, 0.3)));
  // The game panel: sliding, items arriving and leaving, hints and clicks.
  ok &= WriteBytes(dir / "panel_open.wav", Wav(Tone(0.3, 200, 320, 0.3)));
  ok &= WriteBytes(dir / "panel_close.wav", Wav(Tone(0.3, 320, 200, 0.3)));
  ok &= WriteBytes(dir / "item_lands.wav", Wav(Tone(0.25, 300, 180, 0.45)));
  ok &= WriteBytes(dir / "item_taken.wav", Wav(Tone(0.3, 700, 1000, 0.4)));
  ok &= WriteBytes(dir / "hint_ready.wav", Wav(Chime(990, 1320, 0.3)));
  ok &= WriteBytes(dir / "tip_shown.wav", Wav(Tone(0.3, 760, 880, 0.3)));
  ok &= WriteBytes(dir / "find_click.wav", Wav(Tone(0.15, 900, 600, 0.4)));
  ok &= WriteBytes(dir / "line_select.wav", Wav(Tone(0.08, 1500, 1500, 0.2)));
  // The second tone is always one and a half times the first, a fifth above it, and the pair
  // climbs with i: 500 and 750 for the first file, 740 and 1110 for the fifth.
  for (int i = 1; i <= 5; ++i)
    ok &=
        WriteBytes(dir / ("item_got_" + std::to_string(i) + ".wav"), Wav(Chime(440.0 + 60 * i, 660.0 + 90 * i, 0.35)));

  ok &= WriteBytes(dir / "thunder.wav", Wav(Tone(0.9, 70, 35, 0.7)));
  ok &= WriteBytes(dir / "spark.wav", Wav(Tone(0.05, 2400, 1800, 0.15)));
  // Several names may share one file, so a new name does not need a new recording. The file names
  // must match those written above; nothing here checks them. Loop is 1 only for the three Ogg
  // files.
  const SSoundFile list[] = {
      {"I_Otkrytie_okna", "open.wav", 0, 0, 1.0f},
      {"I_Zakrytie_okna", "close.wav", 0, 0, 1.0f},
      {"I_Perehod_na_bek", "pass.wav", 0, 0, 1.0f},
      {"I_Poyavlenie_podskazki_2", "tip.wav", 0, 0, 0.8f},
      {"I_Vzyatie_prizrachnogo_obekta", "take.wav", 0, 0, 1.0f},
      {"I_Tablichka", "plaque.wav", 0, 0, 1.0f},
      {"I_Poyavlenie_hinta", "hint.wav", 0, 0, 1.0f},
      {"Q_MM", "intro.wav", 2, 0, 1.0f},
      {"AS_Wind_in_MM", "wind.ogg", 2, 1, 0.7f},
      {"AS_Noise_MM", "noise.ogg", 2, 1, 0.5f},
      {"MainMenu", "menu_music.ogg", 1, 1, 0.8f},
      {"I_Otkrytie_dnevnika", "journal_open.wav", 0, 0, 1.0f},
      {"I_Zakrytie_dnevnika", "journal_close.wav", 0, 0, 1.0f},
      {"I_Perehod_na_kartu", "map_open.wav", 0, 0, 1.0f},
      {"I_Zakrytie_karty", "map_close.wav", 0, 0, 1.0f},
      {"I_Poyavlenie_hinta_D", "map_hover.wav", 0, 0, 0.8f},
      {"I_Svitok_open", "scroll_open.wav", 0, 0, 1.0f},
      {"I_Svitok_close", "scroll_close.wav", 0, 0, 1.0f},
      {"I_Kolektciya_open", "collection_open.wav", 0, 0, 1.0f},
      {"I_Kolektciya_close", "collection_close.wav", 0, 0, 1.0f},
      {"I_Panel_open", "panel_open.wav", 0, 0, 0.8f},
      {"I_Panel_close", "panel_close.wav", 0, 0, 0.8f},
      {"I_Popadanie_obekta", "item_lands.wav", 0, 0, 1.0f},
      {"I_Vzyatie_obekta", "item_taken.wav", 0, 0, 1.0f},
      {"I_Podskazka_gotova", "hint_ready.wav", 0, 0, 0.9f},
      {"I_Poyavlenie_podskazki_1", "tip_shown.wav", 0, 0, 0.8f},
      {"I_Klik_po_iskomomu_obektu", "find_click.wav", 0, 0, 1.0f},
      {"I_Vydelenie_stroki", "line_select.wav", 0, 0, 0.8f},
      {"I_Poluchenie_obekta_1", "item_got_1.wav", 0, 0, 1.0f},
      {"I_Poluchenie_obekta_2", "item_got_2.wav", 0, 0, 1.0f},
      {"I_Poluchenie_obekta_3", "item_got_3.wav", 0, 0, 1.0f},
      {"I_Poluchenie_obekta_4", "item_got_4.wav", 0, 0, 1.0f},
      {"I_Poluchenie_obekta_5", "item_got_5.wav", 0, 0, 1.0f},
      {"55_Nazhimaem_na_knopku", "find_click.wav", 0, 0, 0.8f},
      {"55_Otpuskaem_nazhatuyu_knopku", "line_select.wav", 0, 0, 0.8f},
      {"AS_Thunder", "thunder.wav", 0, 0, 0.9f},
      {"AS_Spark", "spark.wav", 0, 0, 0.4f},
      // The cycle and rotation puzzles of the gallery's second hall.
      {"04_Menyayutsya_mestami_chasti_2", "line_select.wav", 0, 0, 0.8f},
      {"04_Menyayutsya_mestami_chasti_4", "find_click.wav", 0, 0, 0.8f},
      {"18_Mini-igra_nachalas", "hint_ready.wav", 0, 0, 0.8f},
      {"18_Nazhimaem_na_rubin", "find_click.wav", 0, 0, 0.8f},
      {"18_Otpuskaem_kursor", "line_select.wav", 0, 0, 0.8f},
      {"27_Prokruchivaem_krest", "find_click.wav", 0, 0, 0.8f},
      {"32_Klikaem_po_sektoru", "find_click.wav", 0, 0, 0.8f},
      {"32_Sektora_menyayutsya_mestami", "line_select.wav", 0, 0, 0.8f},
      {"32_Sektora_zafiksirovalis", "plaque.wav", 0, 0, 0.8f},
      {"35_Nazhimaem_na_knopku_1", "find_click.wav", 0, 0, 0.8f},
      {"35_Otpuskaem_knopku_1", "line_select.wav", 0, 0, 0.8f},
      {"35_Nazhimaem_na_knopku_2", "find_click.wav", 0, 0, 0.8f},
      {"35_Otpuskaem_knopku_2", "line_select.wav", 0, 0, 0.8f},
      {"36_Klikaem_po_chasti", "find_click.wav", 0, 0, 0.8f},
      {"36_Chasti_menyayutsya_mestami", "line_select.wav", 0, 0, 0.8f},
      {"36_Chasti_zafiksirovalis", "plaque.wav", 0, 0, 0.8f},
      {"25_Povorachivaem_L1", "find_click.wav", 0, 0, 0.8f},
      {"25_Povorachivaem_L2", "find_click.wav", 0, 0, 0.8f},
      {"25_Povorachivaem_R1", "line_select.wav", 0, 0, 0.8f},
      {"25_Povorachivaem_R2", "line_select.wav", 0, 0, 0.8f},
      {"24_Cherep_pripodnimaetsya", "item_taken.wav", 0, 0, 0.8f},
      {"24_Cherep_opuskaetsya", "item_lands.wav", 0, 0, 0.8f},
      {"24_Dva_cherepa_menyayutsya_mestami", "take.wav", 0, 0, 0.8f},
      {"17_Klikaem_po_pervoi_fishke", "find_click.wav", 0, 0, 0.8f},
      {"17_Proidena_novaya_poloska", "line_select.wav", 0, 0, 0.8f},
      {"17_Tuda_nelzya_proiti", "plaque.wav", 0, 0, 0.8f},
      {"17_Klikaem_po_knopke_sbrosa", "panel_close.wav", 0, 0, 0.8f},
      {"28_Klikaem_po_knizhke", "find_click.wav", 0, 0, 0.8f},
      {"28_Knizhki_menyayutsya_mestami", "take.wav", 0, 0, 0.8f},
      {"28_Knigi_zafiksirovalis", "hint_ready.wav", 0, 0, 0.8f},
      {"50_Peremeschaetsya_figurka", "item_lands.wav", 0, 0, 0.8f},
      {"50_Figurka_podsvetilas", "hint_ready.wav", 0, 0, 0.8f},
      {"37_Klikaem_po_chasti_hrebta", "find_click.wav", 0, 0, 0.8f},
      {"35_Klikaem_po_figurke", "find_click.wav", 0, 0, 0.8f},
      {"35_Figurka_peremeschaetsya", "take.wav", 0, 0, 0.8f},
      {"35_Figurka_stop", "item_lands.wav", 0, 0, 0.8f},
      {"10_Klikaem_po_fishke", "find_click.wav", 0, 0, 0.8f},
      {"10_Snimaetsya_podsvetka", "close.wav", 0, 0, 0.8f},
      {"24_Perevorachivaem_figurku", "line_select.wav", 0, 0, 0.8f},
      {"24_Figurki_pryachutsya", "close.wav", 0, 0, 0.8f},
      {"24_Figurki_zafiksirovalis", "item_lands.wav", 0, 0, 0.8f},
      {"39_Otmecheny_elementy", "item_got_1.wav", 0, 0, 0.8f},
      {"39_Nepravilnyi_klik", "close.wav", 0, 0, 0.8f},
      {"42_Nazhimaem_na_vinograd_1", "find_click.wav", 0, 0, 0.8f},
      {"42_Nazhimaem_na_vinograd_0", "line_select.wav", 0, 0, 0.8f},
      {"47_Provoda_skruchivayutsya", "item_lands.wav", 0, 0, 0.8f},
      {"09_Otpuskaem_shar", "item_lands.wav", 0, 0, 0.8f},
      {"32_Otodvigaem_musor_1", "line_select.wav", 0, 0, 0.6f},
      {"32_Otodvigaem_musor_2", "find_click.wav", 0, 0, 0.6f},
      {"32_Otodvigaem_musor_3", "line_select.wav", 0, 0, 0.5f},
      {"32_Otodvigaem_musor_4", "find_click.wav", 0, 0, 0.5f},
      {"32_Otodvigaem_musor_5", "close.wav", 0, 0, 0.5f},
      {"32_Berem_monetu", "item_taken.wav", 0, 0, 0.8f},
      {"32_Moneta_padaet", "item_lands.wav", 0, 0, 0.8f},
      {"32_Vstavlyaem_monetu", "hint_ready.wav", 0, 0, 0.8f},
      {"26_Povorachivaem_zerkalo", "find_click.wav", 0, 0, 0.8f},
      {"55_Nazhimaem_knopku", "find_click.wav", 0, 0, 0.8f},
      {"55_Otpuskaem_knopku", "line_select.wav", 0, 0, 0.8f},
      {"55_Nabrana_kombinatciya_0", "close.wav", 0, 0, 0.8f},
      {"30_Nazhimaem_na_knopku", "find_click.wav", 0, 0, 0.8f},
      {"30_Knopki_sbrosilis", "close.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_1", "item_got_1.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_2", "item_got_2.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_3", "item_got_3.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_4", "item_got_4.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_5", "item_got_5.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_6", "item_got_1.wav", 0, 0, 0.8f},
      {"45_Nazhimaem_klavishu_7", "item_got_2.wav", 0, 0, 0.8f},
      // The drag puzzles.
      {"02_Otpuskaem_notu", "line_select.wav", 0, 0, 0.8f},
      {"02_Pytaemsya_vzyat", "close.wav", 0, 0, 0.8f},
      {"02_Mini-igra_proidena", "hint_ready.wav", 0, 0, 0.8f},
      {"14_K_magnitu_chto-to_prikleilos", "item_lands.wav", 0, 0, 0.8f},
      {"26_Beremsya_za_samoletik", "find_click.wav", 0, 0, 0.8f},
      {"26_Otpuskaem_samoletik", "line_select.wav", 0, 0, 0.8f},
      {"26_Camoletiki_uperlis", "close.wav", 0, 0, 0.6f},
      {"26_Zagorelsya_kristall", "item_got_3.wav", 0, 0, 0.5f},
      {"41_Klikaem_po_girke_0", "line_select.wav", 0, 0, 0.8f},
      {"41_Klikaem_po_girke_1", "find_click.wav", 0, 0, 0.8f},
      {"41_Klikaem_po_mineralu_0", "line_select.wav", 0, 0, 0.8f},
      {"41_Klikaem_po_mineralu_1", "find_click.wav", 0, 0, 0.8f},
      {"12_Berem_kusochek", "item_taken.wav", 0, 0, 0.8f},
      {"12_Kladem_kusochek", "item_lands.wav", 0, 0, 0.8f},
  };
  // The list is written on every run so that a built tree never keeps an
  // older list that misses sounds added since.
  const fs::path listFile = dir / "Sounds.xml";
  {
    // Opening the stream truncates the old list. The surrounding block closes it before the
    // function goes on.
    std::ofstream out(listFile);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sounds>\n";
    for (const auto& s : list)
      out << "  <Sound Name=\"" << s.name << "\" File=\"" << s.file << "\" Group=\"" << s.group << "\" Loop=\""
          << s.loop << "\" Volume=\"" << s.volume << "\"/>\n";
    // The note slider's strings: one sound a note and line, higher up the stave.
    for (int note = 1; note <= 6; ++note)
      for (int line = 1; line <= 5; ++line)
        out << "  <Sound Name=\"02_Igraet_struna" << note << "_" << line << "\" File=\"item_got_" << 6 - line
            << ".wav\" Group=\"0\" Loop=\"0\" Volume=\"0.8\"/>\n";
    out << "</Sounds>\n";
    ok &= static_cast<bool>(out);
  }
  // The second list (the bonus chapter's sounds) starts empty.
  const fs::path second = fs::path(demoFolder) / "DataLoc" / "SoundsQJ" / "Sounds.xml";
  // Unlike the first list, this one is written only when it is absent, so a list already filled in
  // survives another run.
  if (!fs::exists(second)) {
    std::error_code ec;
    fs::create_directories(second.parent_path(), ec);
    std::ofstream out(second);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sounds/>\n";
    ok &= static_cast<bool>(out);
  }
  if (!ok) std::fprintf(stderr, "DemoArt: writing the demo sounds failed\n");
  return ok;
}
