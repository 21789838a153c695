// The time axis of the data lines when it is not a plain number of seconds:
// numbers in another unit or counted from the first data line's time, and
// clock stamps counted from the first one. The input reader hands it the
// time fields it finds; this file owns the rules.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/clock_stamps.h"
#include "input/data_layout.h"

// Starts a new axis for data lines laid out as `layout` says.
void start_time_axis(const data_layout& layout);

// The time in seconds of a time field `field` holding a number with
// decimal mark `mark` (0 when it holds none): in the layout's unit, less
// the first such field's number when times are relative, in double
// precision. A plain decimal's whole part and fraction are taken apart for
// the difference, so that stamps of 13 to 19 digits keep every step.
double time_of_field(std::string_view field, char mark);

// time_of_field for the number at `first`, with straight_room bytes
// readable from there, in the shapes exporters write (numbers in the
// straight tier's shapes; for relative times, digits with a fraction or
// without), read in place: sets `seconds`, and `beyond_float` to whether
// the number as written is beyond single precision (as a data field's
// parse counts it), and returns where the number ends (the caller checks
// that this ends the field); null, nothing changed, for every other shape
// (time_of_field then reads it). A number it takes is one a data field's
// parse takes whole.
const char* time_of_number_in_room(const char* first, char mark, double& seconds,
                                   bool& beyond_float);

// time_of_field for a time field that holds the whole number `whole`, of
// 15 digits at most.
double time_of_whole_number(std::int64_t whole);

// Whether a time field's number is converted without setting the origin
// of relative times: they are not relative, or the origin is set.
bool time_origin_known();

// How the axis converts whole numbers, for a reader to apply inline to
// many lines in a row (seconds_of_whole_time).
struct whole_time_scale {
  double divisor = 1;  // the number divided by it, then multiplied by
  double multiplier = 1;
  // Relative times: the origin's whole part, 0 less its fraction, and the
  // whole numbers whose difference from the origin fits 64 bits.
  bool relative = false;
  std::int64_t origin = 0;
  double less_fraction = 0;
  std::int64_t least = 0;
  std::int64_t most = 0;
};

// The axis's scale for whole numbers, while time_origin_known().
whole_time_scale whole_time_scale_now();

// time_of_whole_number(whole), by `scale` (whole_time_scale_now()).
inline double seconds_of_whole_time(const whole_time_scale& scale, std::int64_t whole) {
  if (!scale.relative) return static_cast<double>(whole) / scale.divisor * scale.multiplier;
  if (whole < scale.least || whole > scale.most) return time_of_whole_number(whole);
  return (static_cast<double>(whole - scale.origin) + scale.less_fraction) / scale.divisor *
         scale.multiplier;
}

// The first time field's number read since start_time_axis, as written (in
// the layout's unit, not counted from itself); 0 before any.
double first_time_as_written();

// The number in time field `later` less the one in `earlier`, as written,
// taken apart as time_of_field does: above 0 when the times as written
// increase, whatever single precision makes of them.
double time_difference(std::string_view later, std::string_view earlier, char mark);

// Reads `field` as a clock stamp (see clock_stamps.h) with decimal mark
// `mark`, and sets `seconds` to its time since the first stamp read: a
// clock-only stamp more than 12 hours before the one before it has passed
// midnight and counts on. False, nothing changed, when it is no stamp.
bool time_of_clock_stamp(std::string_view field, char mark, double& seconds);

// time_of_clock_stamp's seconds for a stamp read already (as by
// read_plain_clock_in_place).
double seconds_of_clock_stamp(const clock_stamp& stamp);
