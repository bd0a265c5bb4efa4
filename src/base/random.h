// The game's random numbers: uniform values in [0, 1), repeatable from a seed.
#pragma once

#include <cstdint>
#include <random>

namespace tw {

class Random {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  // 24 random bits scaled by 2^-24: exact in single precision and never 1.
  float Next() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace tw
