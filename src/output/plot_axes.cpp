// Round-number ticks and their labels.
#include "output/plot_axes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The ticks of step `step` inside [lo, hi].
axis_ticks ticks_of(double lo, double hi, double step) {
  axis_ticks ticks;
  ticks.step = step;
  ticks.first = static_cast<std::int64_t>(std::ceil(lo / step));
  ticks.last = static_cast<std::int64_t>(std::floor(hi / step));
  // A multiple that rounds to just outside the range is left out.
  if (static_cast<double>(ticks.first) * step < lo) ++ticks.first;
  if (static_cast<double>(ticks.last) * step > hi) --ticks.last;
  return ticks;
}

}  // namespace

axis_ticks round_ticks(double lo, double hi, int least) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi) || !std::isfinite(hi - lo)) {
    return {};
  }
  // Multiples beyond 2^53 steps cannot be told apart: no ticks then.
  const double largest = std::fmax(std::fabs(lo), std::fabs(hi));
  int exponent = static_cast<int>(std::floor(std::log10(hi - lo)));
  for (;; --exponent) {
    const double power = std::pow(10.0, exponent);
    if (largest / power > 1e15) return {};
    for (const int mantissa : {5, 2, 1}) {
      axis_ticks ticks = ticks_of(lo, hi, mantissa * power);
      if (ticks.last - ticks.first + 1 >= least) {
        ticks.decimals = -exponent;
        return ticks;
      }
    }
  }
}

std::string tick_label(double value, int decimals) {
  char text[64];
  if (value == 0) value = 0;  // no "-0"
  const double magnitude = std::fabs(value);
  std::to_chars_result end{};
  if (decimals <= 9 && magnitude < 1e12) {
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                        std::max(decimals, 0));
  } else {
    // Enough digits to tell ticks a step of 10^-decimals apart (decimals
    // below 0 for steps of 10 and more).
    const int digits = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    const int precision = std::max(0, std::min(16, digits + decimals));
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
  }
  return {text, end.ptr};
}

std::string short_number(double value) {
  if (value == 0) value = 0;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.5g", value);
  return {text, static_cast<std::size_t>(length)};
}
