#pragma once
// Rounding to the nearest integer with halves going to the even neighbour, the rule the
// bit rates of the audio readers were always computed with (so 0.5 gives 0 and 1.5 gives 2).
#include <cmath>
#include <cstdint>
#include <limits>

namespace sonvira {

inline double RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// The rounded value as a 32-bit integer, held at the type's limits so that absurd headers
// cannot make the conversion undefined.
inline std::int32_t RoundHalfEvenToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = RoundHalfEven(value);
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace sonvira
