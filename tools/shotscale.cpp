// Enlarges a paletted PNG (a "shot" of a headless run) by a whole number, each pixel a block,
// so the game's picture keeps its hard edges at the size software centres show screenshots.
//
// Usage: shotscale INPUT.png OUTPUT.png SCALE
#include <png.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "display/screen.h"
#include "host/png_writer.h"

namespace tw {
namespace {

// Rows run top to bottom without padding, so pixel (x, y) is pixels[y * width + x], an index into
// palette.
struct Paletted {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Rgb6> palette;
};

struct ReadHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on each return from ReadPaletted, also when info was not created; info is then still null
  // and is left out.
  ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadRows(png_structp png, png_infop info, std::FILE* file, Paletted& out) {
  // libpng reports errors by jumping back here, where the function then returns false, so this
  // stands before the other libpng calls. On false, out may be partly filled.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  // At lower bit depths several pixels share a byte; the buffer below counts on one byte each.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    return false;
  }
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  for (int i = 0; i < count; ++i) {
    // The shot widened 6-bit entries to 8 bits; the top six bits are the entry.
    out.palette.push_back({static_cast<uint8_t>(entries[i].red >> 2),
                           static_cast<uint8_t>(entries[i].green >> 2),
                           static_cast<uint8_t>(entries[i].blue >> 2)});
  }
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // These pointers lead into out.pixels, so it must have its final size before they are taken.
  std::vector<png_bytep> rows;
  for (int y = 0; y < out.height; ++y) {
    rows.push_back(out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width));
  }
  png_read_image(png, rows.data());
  return true;
}

bool ReadPaletted(const char* path, Paletted& out) {
  // Declared before handles, so the file closes after the libpng structs are destroyed.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return false;
  ReadHandles handles;
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!handles.png) return false;
  handles.info = png_create_info_struct(handles.png);
  return handles.info && ReadRows(handles.png, handles.info, file.get(), out);
}

// Output pixel (x, y) copies source pixel (x / s, y / s). A 2x2 image at scale 3 gives 36 bytes in
// rows of 6: columns 0-2 read source column 0, columns 3-5 column 1.
std::vector<uint8_t> Enlarged(const Paletted& in, int scale) {
  const auto s = static_cast<size_t>(scale);
  const auto w = static_cast<size_t>(in.width);
  std::vector<uint8_t> out(in.pixels.size() * s * s);
  for (size_t y = 0; y < out.size() / (w * s); ++y) {
    for (size_t x = 0; x < w * s; ++x) out[y * w * s + x] = in.pixels[(y / s) * w + x / s];
  }
  return out;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  int scale = 0;
  const std::string_view scaleText = argc == 4 ? argv[3] : "";
  // Text that does not start with a number leaves scale at 0, which the range check below refuses.
  std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), scale);
  if (argc != 4 || scale < 1 || scale > 8) {
    std::cerr << "usage: shotscale INPUT.png OUTPUT.png SCALE (1 to 8)\n";
    return 2;
  }
  tw::Paletted in;
  if (!tw::ReadPaletted(argv[1], in) || in.palette.empty()) {
    std::cerr << "shotscale: " << argv[1] << " is not an 8-bit paletted PNG\n";
    return 1;
  }
  const std::vector<uint8_t> pixels = tw::Enlarged(in, scale);
  // The picture is given pointers into pixels and in.palette, so both must outlive the write.
  const tw::Picture picture{pixels.data(), in.width * scale, in.height * scale, in.palette.data(),
                            static_cast<int>(in.palette.size())};
  if (!tw::WritePalettedPng(argv[2], picture)) {
    std::cerr << "shotscale: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
