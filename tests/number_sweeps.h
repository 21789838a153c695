// Shared by the number tests: how many values a sweep checks, and values
// spread the way the program meets them.
#pragma once

#include <random>

// Values per sweep: a million by default; CHANSEP_SWEEP_VALUES sets more
// (for instance 10000000 before a release).
int sweep_values();

// A double rounded to single precision and widened back.
double f32(double v);

// Doubles spread over all magnitudes, float-derived values, and products of
// float differences with float factors as the channel files compute them;
// `kind` picks which, in turn.
double pseudo_random_value(std::mt19937_64& rng, int kind);
