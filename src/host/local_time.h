// The player's local time of day, for the hosts whose clock is the real one.
#pragma once

namespace tw {

// Seconds since local midnight, with the fraction of the present second (below 86400).
double LocalTimeOfDay();

}  // namespace tw
