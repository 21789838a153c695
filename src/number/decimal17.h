// A double as its first 17 significant decimal digits, rounded half up at the
// 17th: the first of the two roundings of every real number the program writes.
#pragma once

#include <cstdint>

// A positive finite value as 17 digits: value ~ digits * 10^(exponent - 16).
struct decimal17 {
  std::uint64_t digits = 0;  // in [10^16, 10^17)
  int exponent = 0;          // decimal exponent of the first digit
};

// The 17-digit form of `magnitude`, which must be positive and finite.
decimal17 to_decimal17(double magnitude);

// The same, always through exact big-integer arithmetic: the slow reference
// that the fast tiers of to_decimal17 must agree with.
decimal17 to_decimal17_exact(double magnitude);

// The tiers behind to_decimal17, public for the renderer's "%14.7e" path and
// for the tests.
namespace decimal17_detail {

// The leading digits of a positive finite `magnitude`, truncated:
// floor(magnitude * 10^(17 - low)), which has 18 digits when `low` is the
// decimal exponent and 19 when the exponent is low + 1. False where the fast
// arithmetic does not reach (then to_decimal17_exact does).
bool truncated_leading_digits(double magnitude, std::uint64_t& digits, int& low);

}  // namespace decimal17_detail
