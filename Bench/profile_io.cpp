// Writing and reading a large profile: 60 scenes of 100 saved objects each.
// A profile is written whenever a level is left, so one save (encoding, the
// temporary file, flush to disk, rename) should stay well under a frame
// (16.7 ms); the target is 5 ms for the save and 2 ms for a read.
// Against the disk's own cost, measured in the same run: the save within 1.5
// times a plain durable write of the same bytes (write, fsync, rename); the
// encoding and decoding in memory together under 1 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "Logic/BinaryStream.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

namespace {

SUserInfo BigProfile() {
  SUserInfo u;
  u.Name = L"Bench";
  u.StepName = L"Step_010";
  for (int s = 0; s < 60; ++s) {
    const std::wstring scene = L"Back_" + std::to_wstring(s) + L".xml";
    for (int o = 0; o < 100; ++o) {
      const std::wstring object = L"Object_" + std::to_wstring(o);
      u.SetVisible(scene.c_str(), object.c_str(), nullptr, o & 1);
      u.SetState(scene.c_str(), object.c_str(), nullptr, o % 16);
      u.SetPosition(scene.c_str(), object.c_str(), nullptr, qvxmath::Vec3(float(o), float(s), 1.0f));
    }
  }
  return u;
}

std::filesystem::path BenchFolder() {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() /
           ("kest-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p;
}

void BM_EncodeProfile(benchmark::State& state) {
  const SUserInfo u = BigProfile();
  size_t bytes = 0;
  for (auto _ : state) {
    CBinaryWriter w;
    u.Write(w);
    bytes = w.Size();
    benchmark::DoNotOptimize(w.Data().data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeProfile)->Unit(benchmark::kMillisecond);

void BM_DecodeProfile(benchmark::State& state) {
  CBinaryWriter w;
  BigProfile().Write(w);
  for (auto _ : state) {
    SUserInfo u;
    CBinaryReader in(w.Data());
    benchmark::DoNotOptimize(u.Read(in));
  }
}
BENCHMARK(BM_DecodeProfile)->Unit(benchmark::kMillisecond);

void BM_EncodeDecodeProfile(benchmark::State& state) {
  const SUserInfo u = BigProfile();
  for (auto _ : state) {
    CBinaryWriter w;
    u.Write(w);
    SUserInfo back;
    CBinaryReader in(w.Data());
    benchmark::DoNotOptimize(back.Read(in));
  }
}
BENCHMARK(BM_EncodeDecodeProfile)->Unit(benchmark::kMillisecond);

// The anchor: the profile's bytes written to a temporary file, flushed to
// the disk and renamed over the last copy, and nothing else.
void BM_DurableWriteOfTheSameBytes(benchmark::State& state) {
  const auto folder = BenchFolder();
  CBinaryWriter w;
  BigProfile().Write(w);
  const std::string temp = (folder / "profile.tmp").string(), file = (folder / "profile").string();
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, w.Data().data(), w.Size()) != static_cast<ssize_t>(w.Size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      if (fd >= 0) ::close(fd);
      break;
    }
    ::close(fd);
    ::rename(temp.c_str(), file.c_str());
    if (state.range(0)) {
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
      }
    }
  }
  std::filesystem::remove_all(folder);
}
// 0: write, fsync, rename; 1: and the folder flushed too, which a save that
// must survive a power cut right after it needs as well.
BENCHMARK(BM_DurableWriteOfTheSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveProfileFile(benchmark::State& state) {
  const auto folder = BenchFolder();
  {
    CUserManager m(folder.wstring());
    m.Load();
    const SUserInfo u = BigProfile();
    for (auto _ : state) m.Save(u);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveProfileFile)->Unit(benchmark::kMillisecond);

void BM_LoadProfileFile(benchmark::State& state) {
  const auto folder = BenchFolder();
  {
    CUserManager m(folder.wstring());
    m.Load();
    m.Save(BigProfile());
  }
  {
    CUserManager m(folder.wstring());
    for (auto _ : state) m.LoadAll();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadProfileFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Target: a save of this profile under 5 ms, a read under 2 ms (a frame is 16.7 ms).\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
