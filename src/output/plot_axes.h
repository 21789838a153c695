// The picture's axes: round-number ticks over a range, and their labels.
#pragma once

#include <cstdint>
#include <string>

// The ticks over a range: first * step to last * step, every step.
struct axis_ticks {
  double step = 0;         // 1, 2 or 5 times a power of ten; 0: no ticks
  std::int64_t first = 0;  // the first tick is first * step
  std::int64_t last = -1;  // the last is last * step
  int decimals = 0;        // decimals a label needs to tell the ticks apart: minus the
                           // step's power of ten
};

// At least `least` ticks inside [lo, hi] (and at most about 2.5 times as
// many), at the multiples of the largest round step (1, 2 or 5 times a
// power of ten) that gives `least`; no ticks (step 0) when lo and hi are
// not finite or lo >= hi.
axis_ticks round_ticks(double lo, double hi, int least);

// Tick `value` as a label with `decimals` decimals, none when below 0
// ("0.25", "-1500"); in exponent form with the digits the step needs
// ("1.5e-12", "9.9920e+19") where fixed decimals would run long.
std::string tick_label(double value, int decimals);

// `value` with 5 significant digits, as the picture's statistics give it
// ("0.0012346", "-1.2346e+05").
std::string short_number(double value);
