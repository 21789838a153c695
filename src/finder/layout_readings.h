// The readings a finding allows: which column is the index, which the
// time (in which unit) and which the channels, or why none fits.
#pragma once

#include <string>

#include "finder/layout_finding.h"

// Adds to `finding` the readings its columns allow (one, or several the
// file cannot tell apart, with the difference in its ambiguity), or none
// with a later column that looks like the time in later_time.
void add_readings(layout_finding& finding);

// Why no reading was found, naming the first column that let it down.
std::string no_channel_problem(const layout_finding& finding);
