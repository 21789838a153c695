// What a recording's header lines say in words: the unit a column's name
// gives its times, whether a name calls a column the time or an index, and
// a rate or an interval a header line gives ("Delta_X 0.001", "Sample
// rate: 500 Hz"). The layout finder (layout_finder.h) asks.
#pragma once

#include <string_view>

#include "input/data_layout.h"

// The unit a column's name gives its times ("time_ms", "Time [us]", "t
// (s)"), or unnamed.
time_unit unit_in_name(std::string_view name);

// Whether a column's name calls it the time ("Time", "t", "timestamp", or
// a unit).
bool names_a_time(std::string_view name);

// Whether a column's name calls it an index ("Index", "Sample", "No", "#").
bool names_an_index(std::string_view name);

// The rate in hertz header line `line` gives, with numbers written with
// decimal mark `mark`: after a word of rate ("rate", "Hz", "fs"; in kHz
// too), or the inverse of an interval after a word of one ("Delta_X",
// "dt", "interval"; in s, ms, us or ns). 0 when it gives none.
double rate_in_line(std::string_view line, char mark);
