// Paletted PNG output through libpng, with its longjmp error handling kept inside one C-style
// function so no C++ object is ever skipped by a jump.
#include "host/png_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace tw {

namespace {

// unique_ptr calls this only for a pointer that is not null, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct PngWriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every return from WriteToOpenFile, including when only the first of the two structs
  // was made.
  ~PngWriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// libpng requires that an error handler does not return; this jumps to the setjmp in WritePng.
[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

using PaletteEntries = std::array<png_color, 256>;

int PaletteEntriesFor(const Picture& picture, PaletteEntries& entries) {
  const int given = std::clamp(picture.paletteSize, 0, 256);
  entries.fill(png_color{0, 0, 0});
  for (int i = 0; i < given; ++i) {
    const Rgb6& c = picture.palette[i];
    entries[static_cast<size_t>(i)] = {Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)};
  }
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  // Pixels may use colours past the given palette, and a PNG index must have an entry. With 16
  // colours given and a highest pixel of 200, 201 entries are written, the last 185 black.
  const uint8_t highest = count ? *std::max_element(picture.pixels, picture.pixels + count) : 0;
  return std::max(given, int{highest} + 1);
}

// Only plain C data lives in this frame, so the longjmp back to its setjmp is well defined.
bool WritePng(png_structp png, png_infop info, std::FILE* file, const Picture& picture,
              const PaletteEntries& entries, int entryCount) {
  // Must come before the calls below, since an error in them lands here a second time with a
  // nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, entries.data(), entryCount);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    // Rows lie end to end without padding, one byte a pixel, matching the bit depth of 8 above.
    png_write_row(png,
                  picture.pixels + static_cast<size_t>(y) * static_cast<size_t>(picture.width));
  }
  png_write_end(png, nullptr);
  return true;
}

bool WriteToOpenFile(std::FILE* file, const Picture& picture) {
  PaletteEntries entries;
  const int entryCount = PaletteEntriesFor(picture, entries);
  PngWriteHandles handles;
  handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!handles.png) return false;
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return false;
  return WritePng(handles.png, handles.info, file, picture, entries, entryCount);
}

bool Usable(const Picture& picture) {
  // The limits keep width times height within 268435456, and the later casts to unsigned types
  // rely on positive sizes.
  return picture.pixels && picture.palette && picture.width > 0 && picture.height > 0 &&
         picture.width <= 16384 && picture.height <= 16384;
}

}  // namespace

bool WritePalettedPng(const std::string& path, const Picture& picture) {
  if (!Usable(picture)) return false;
  bool written = false;
  {
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    written = WriteToOpenFile(file.get(), picture);
    // Closing flushes buffered data, so a full disk may show only here. fclose stands first so it
    // runs even after a failed write, and release stops the handle closing the file twice.
    written = (std::fclose(file.release()) == 0) && written;
  }
  if (!written) {
    // The partial file goes once it is closed; the error_code form keeps a failed removal from
    // throwing.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return written;
}

}  // namespace tw
