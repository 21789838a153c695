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

// A rate a header line gives.
struct header_rate {
  double rate = 0;      // samples per second; 0 for none
  double interval = 0;  // the interval it gives, when the rate is its inverse; else 0
  bool named = false;   // the line names a sample rate or interval; else a bare "40 Hz"
};

// The rate in hertz header line `line` gives, with numbers written with
// decimal mark `mark`: after a word of a sample rate ("rate", "fs",
// "sampling frequency"; in Hz, kHz or MHz), or the inverse of an interval
// after a word of one ("Delta_X", "dt", "interval", "sampling period"; in
// s, ms, us or ns); else a number of hertz anywhere ("at 40 Hz") when it is
// the line's only one and no word before it names another frequency
// (a filter's, a reference's). None from another frequency or a duration
// ("Recording period: 10 s").
header_rate rate_in_line(std::string_view line, char mark);
