// The cost of DrawMapBitmap: the whole 320 x 200 map on the whole screen, and one sector
// (80 x 50 map units) magnified four times. Both read a generated map from a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "game/game.h"
#include "host/host.h"

namespace tw {
namespace {

// A host that does nothing: the map draws without passes.
class QuietHost : public Host {
 public:
  void AttachScreen(const Screen*) override {}
  void Pass() override {}
  uint64_t Millis() const override { return 0; }
  double TimeOfDay() const override { return 0; }
  bool HasPointer() const override { return false; }
  PointerSample Pointer() const override { return {}; }
  void WarpPointer(int, int) override {}
  void ShowPointer(bool) override {}
  std::optional<KeyPress> NextKey() override { return std::nullopt; }
  std::optional<int> QuitRequested() const override { return std::nullopt; }
  void AttachAudio(AudioSource*) override {}
  void LockAudio() override {}
  void UnlockAudio() override {}
};

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A 320 x 200 4-bit map whose colours change every few pixels, like coasts do.
std::vector<uint8_t> MakeMap() {
  constexpr int kWidth = 320;
  constexpr int kHeight = 200;
  constexpr size_t kOffset = 54 + 64;
  constexpr size_t kRowBytes = kWidth / 2;
  std::vector<uint8_t> bytes(kOffset + kRowBytes * kHeight, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, kOffset);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, kWidth);
  Put32(bytes, 22, kHeight);
  bytes[26] = 1;
  bytes[28] = 4;
  for (size_t i = kOffset; i < bytes.size(); ++i) {
    const size_t n = i - kOffset;
    bytes[i] = static_cast<uint8_t>(((n / 3 + n / 160) * 37) & 0xff);
  }
  return bytes;
}

// Puts map.bmp in a temporary folder and works there for the life of the object.
class MapFolder {
 public:
  MapFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("tidewolf-map-bench-" + std::to_string(::getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(path_);
    const std::vector<uint8_t> map = MakeMap();
    std::ofstream(path_ / "map.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    std::filesystem::current_path(path_);
  }
  ~MapFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  MapFolder(const MapFolder&) = delete;
  MapFolder& operator=(const MapFolder&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void BM_DrawWholeMap(benchmark::State& state) {
  MapFolder folder;
  QuietHost host;
  Game g{host};
  for (auto _ : state) {
    DrawMapBitmap(g, 0, 0, 319, 199);
    benchmark::DoNotOptimize(g.screen.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWholeMap)->Unit(benchmark::kMillisecond);

// The voyage's magnified sector: column 3, row 2 of the 4 x 4 sectors.
void BM_DrawSectorMagnified4(benchmark::State& state) {
  MapFolder folder;
  QuietHost host;
  Game g{host};
  for (auto _ : state) {
    DrawMapBitmap(g, 160, 50, 240, 100);
    benchmark::DoNotOptimize(g.screen.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSectorMagnified4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
