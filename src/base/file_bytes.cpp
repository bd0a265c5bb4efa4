// Reading a whole data file from the current folder.
#include "base/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tw {

std::optional<std::vector<uint8_t>> ReadWholeFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace tw
