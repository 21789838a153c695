// The time axis's origin, unit and days passed.
#include "time_axis.h"

#include "clock_stamps.h"

namespace {

struct time_axis_record {
  double divisor = 1;            // a time field's number divided by it is seconds
  bool relative = false;         // numbers count from the first data line's
  double first_value = 0;        // the first data line's number, for relative times
  bool stamps_started = false;   // a clock stamp was read: the origin below is set
  clock_stamp origin;            // the first clock stamp read
  clock_stamp previous;          // the one before the current one
  std::int64_t days_passed = 0;  // midnights clock-only stamps have passed
};

time_axis_record axis;

}  // namespace

void start_time_axis(const data_layout& layout) {
  axis = {};
  axis.divisor = seconds_divisor(layout.unit);
  axis.relative = layout.relative_time;
}

double time_of_number(double value, bool first_line) {
  if (first_line) axis.first_value = value;
  if (axis.relative) value -= axis.first_value;
  return value / axis.divisor;
}

bool time_of_clock_stamp(std::string_view field, char mark, double& seconds) {
  clock_stamp stamp;
  if (!read_clock_stamp(field, mark, stamp)) return false;
  if (!axis.stamps_started) {
    axis.stamps_started = true;
    axis.origin = stamp;
    axis.previous = stamp;
  }
  constexpr std::int64_t half_a_day = seconds_a_day / 2;
  if (!stamp.dated && !axis.previous.dated && stamp.seconds < axis.previous.seconds - half_a_day) {
    ++axis.days_passed;
  }
  axis.previous = stamp;
  seconds = seconds_between(axis.origin, stamp, stamp.dated ? 0 : axis.days_passed);
  return true;
}
