// Helpers for the host tests: a temporary folder that cleans up after itself, the built program
// run in one, and a PNG reader that returns the raw palette indices.
#pragma once

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

// Gives the host tests a private folder and scoped environment variables, both undone when they go
// out of scope, and functions to read back what was written. A test typically writes an input
// file, passes the returned path to the code it runs, and then reads the output as text, lines or
// palette indices. PNG reading is split in two: one function owns the file and the libpng objects,
// the other decodes, because libpng leaves by a long jump on an error.
class TempDir {
 public:
  TempDir() {
    // The counter separates folders within one process, and the process id separates test programs
    // running at the same time.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tidewolf-host-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run could have the same name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code the removal reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

  std::string Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the path is returned.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

// An environment variable set (or unset) for a scope, as it was afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    const char* old = std::getenv(name);
    // Copied before the change below, since setting a variable may invalidate the pointer getenv
    // gave.
    if (old) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An unset variable and an empty one are kept apart: the first is unset again, the second set
    // to empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the built program said and how it ended (-1: it did not end by itself).
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built program in the folder with these arguments (already shell-safe), behind the
// launcher when one is given ("env ...", "timeout ...", "HOME=..."); its output is kept in the
// folder's stdout.txt and stderr.txt.
inline RunResult RunProgram(const TempDir& dir, const std::string& arguments,
                            const std::string& launcher = "") {
  const std::string outPath = (dir / "stdout.txt").string();
  const std::string errPath = (dir / "stderr.txt").string();
  const std::string command = "cd '" + dir.path().string() + "' && " + launcher + " '" +
                              TW_PROGRAM "' " + arguments + " </dev/null >'" + outPath + "' 2>'" +
                              errPath + "'";
  const int status = std::system(command.c_str());
  RunResult result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  // A final newline adds no empty entry: "a\nb\n" gives two lines. A file that cannot be opened
  // gives none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct PngContents {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;  // one byte a pixel, the values as stored
};

namespace detail {

struct PngReadHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every way out of ReadPng, including when the info structure could not be made.
  ~PngReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Only the caller's objects, made before setjmp, live across the jump.
inline bool ReadInto(png_structp png, png_infop info, std::FILE* file, PngContents& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) & PNG_INFO_PLTE) {
    out.palette.assign(entries, entries + count);
  }
  if (out.bitDepth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(out.width)) return false;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width),
                 nullptr);
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace detail

// nullopt when the file is missing or not a one-byte-a-pixel PNG.
inline std::optional<PngContents> ReadPng(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, detail::FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  detail::PngReadHandles handles;
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!handles.png) return std::nullopt;
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return std::nullopt;
  PngContents contents;
  if (!detail::ReadInto(handles.png, handles.info, file.get(), contents)) return std::nullopt;
  return contents;
}

}  // namespace tw::test
