/*
 * Shared inputs for the number sweeps: a value count read from the environment, and doubles of
 * four kinds picked by kind % 4. Each test passes its own seeded generator, so its sequence
 * repeats from run to run.
 */
#include "number_sweeps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

int sweep_values() {
  const char* const text = std::getenv("CHANSEP_SWEEP_VALUES");
  const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  // Unset, unparsable, zero or negative gives the million default; larger counts are capped to fit
  // an int.
  return n > 0 ? static_cast<int>(std::min(n, 2000000000L)) : 1000000;
}

double f32(double v) {
  return static_cast<double>(static_cast<float>(v));
}

double pseudo_random_value(std::mt19937_64& rng, int kind) {
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> decade(-40, 20);
  switch (kind % 4) {
    case 0: {
      double v = std::bit_cast<double>(bits(rng));
      return std::isfinite(v) ? v : 1.5;
    }
    case 1:
      return f32(unit(rng) * std::pow(10.0, decade(rng)));
    case 2: {
      const float x = static_cast<float>(unit(rng) * 10);
      const float mean = static_cast<float>(unit(rng));
      // decade / 4 truncates, so the factors run from 1e-10 to 1e5.
      const float factor = static_cast<float>(std::pow(10.0, decade(rng) / 4));
      return (static_cast<double>(x) - mean) * factor;
    }
    default:
      return unit(rng) * std::pow(10.0, decade(rng));
  }
}
