/*
 * Splits one reading of the system clock into whole seconds, broken down in the local time zone,
 * and the fraction left over, then adds them up from midnight.
 */
#include "host/local_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tw {

double LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  // A to_time_t that rounds up would leave a negative fraction here.
  fraction = std::clamp(fraction, 0.0, 0.999999);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace tw
