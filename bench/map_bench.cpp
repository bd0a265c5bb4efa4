// The cost of DrawMapBitmap: the whole 320 x 200 map on the whole screen, one sector (80 x 50
// map units) magnified four times, and a map whose header claims rows 2^31 - 1 pixels wide. All
// read a generated map from a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/map_file.h"
#include "assets/pictures.h"
#include "base/data_folder.h"
#include "host/host.h"
#include "game/game.h"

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
  void LimitPointer(const PointerLimits&) override {}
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

// A 4-bit map whose colours change every few pixels, like coasts do: 320 x 200 unless the
// header is to say otherwise, with as many data bytes as a 320 x 200 map or `dataBytes`.
std::vector<uint8_t> MakeMap(uint32_t width = 320, uint32_t height = 200, size_t dataBytes = 0) {
  constexpr size_t kOffset = 54 + 64;
  const size_t data = dataBytes ? dataBytes : size_t{160} * 200;
  std::vector<uint8_t> bytes(kOffset + data, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, kOffset);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, width);
  Put32(bytes, 22, height);
  bytes[26] = 1;
  bytes[28] = 4;
  for (size_t i = kOffset; i < bytes.size(); ++i) {
    const size_t n = i - kOffset;
    bytes[i] = static_cast<uint8_t>(((n / 3 + n / 160) * 37) & 0xff);
  }
  return bytes;
}

// Puts map.bmp in a temporary folder for the life of the object.
class MapFolder {
 public:
  explicit MapFolder(const std::vector<uint8_t>& map = MakeMap())
      : path_(std::filesystem::temp_directory_path() /
              ("tidewolf-map-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / "map.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
  }
  ~MapFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  MapFolder(const MapFolder&) = delete;
  MapFolder& operator=(const MapFolder&) = delete;

  DataFolder Data() const { return DataFolder(path_); }

 private:
  std::filesystem::path path_;
};

void BM_DrawWholeMap(benchmark::State& state) {
  MapFolder folder;
  QuietHost host;
  Game g{host, folder.Data()};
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
  Game g{host, folder.Data()};
  for (auto _ : state) {
    DrawMapBitmap(g, 160, 50, 240, 100);
    benchmark::DoNotOptimize(g.screen.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSectorMagnified4)->Unit(benchmark::kMillisecond);

// A lying header: rows 2^31 - 1 pixels wide, the file as large as the game reads. The bytes of
// the row that fall outside the screen are passed over, not drawn.
void BM_DrawVeryWideMap(benchmark::State& state) {
  MapFolder folder(MakeMap(0x7fffffff, 150, kMapFileMaxBytes));
  QuietHost host;
  Game g{host, folder.Data()};
  for (auto _ : state) {
    DrawMapBitmap(g, 0, 0, 319, 199);
    benchmark::DoNotOptimize(g.screen.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawVeryWideMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
