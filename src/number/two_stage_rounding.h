// How every real number the program writes is rounded: half up to 17
// significant digits first, then half up again to the digits shown. Half up
// means a digit is raised when the next one is 5 or more. The renderer's
// general path applies the two stages one after the other; the channel
// files' "%14.7e" paths apply both at once through the thresholds below.
#pragma once

#include <cstdint>

// The digits kept by the first stage.
inline constexpr int first_stage_digits = 17;

// Half up: whether a digit followed by `next_digit` (0 to 9) is raised.
constexpr bool rounds_half_up(int next_digit) {
  return next_digit >= 5;
}

// Eight digits shown ("%14.7e"): both stages together raise the eighth
// digit exactly when the value's digits below it, as a fraction of one unit
// of the eighth digit, are at least 0.5 - 0.5 * 10^-(17 - 8) = 0.4999999995:
// the first stage's half unit at the 17th digit can only carry into the
// 9th when it turns ...4999999995 into ...5000000000.
//
// That threshold in units of 10^-11 of the eighth digit, the last place of
// 19 truncated digits:
inline constexpr std::uint64_t eight_digit_threshold_units = 50000000000 - 50;
inline constexpr std::uint64_t eight_digit_unit = 100000000000;  // 10^11

// The threshold as a fraction of 2^64, rounded up: ceil(units * 2^64 /
// eight_digit_unit), by long division 16 bits at a time (units < unit <
// 2^37, so no step overflows). It is no multiple of 2^-64, so a fraction
// exact in units of 2^-64 reaches the threshold exactly when it reaches
// this.
inline constexpr std::uint64_t eight_digit_threshold_of_2_64 = [] {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = eight_digit_threshold_units;
  for (int step = 0; step < 4; ++step) {
    remainder <<= 16;
    quotient = (quotient << 16) | (remainder / eight_digit_unit);
    remainder %= eight_digit_unit;
  }
  return quotient + (remainder != 0 ? 1 : 0);
}();
static_assert(eight_digit_threshold_of_2_64 == 9223372027631403772u);
