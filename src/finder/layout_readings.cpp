// Choosing the readings: the columns' numbers and names say which is the
// index, the time and the channels.
#include "finder/layout_readings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "finder/header_words.h"
#include "finder/layout_finding.h"
#include "input/data_layout.h"
#include "input/sample_table.h"
#include "number/number_render.h"

namespace {

// Whether the numbers of `column` read like a spreadsheet's dates and
// times: days since 1899-12-30 from about 1954 to 2119 (20,000 to 80,000),
// with fractions, rising in steps of 1/1000 of a day (86 s) or less.
bool spreadsheet_dates(const column_finding& column) {
  const double first = column.first;
  if (column.integers || !(first >= 20000 && first < 80000) || column.steps == 0) return false;
  const bool mostly_rising = std::int64_t{column.rises} * 10 >= std::int64_t{column.steps} * 9;
  const double step = (column.last - column.first) / column.steps;
  return mostly_rising && step > 0 && step <= 1e-3;
}

// Sets the reading's unit and relative times for number times in `column`.
void read_time_numbers(const column_finding& column, layout_reading& reading) {
  time_unit unit = unit_in_name(column.name);
  const double first = std::fabs(column.first);
  if (unit == time_unit::unnamed) {
    if (spreadsheet_dates(column)) {
      unit = time_unit::d;
      reading.days_guessed = true;
    } else if (first >= 1e17) {
      unit = time_unit::ns;
    } else if (first >= 1e14) {
      unit = time_unit::us;
    } else if (first >= 1e11) {
      unit = time_unit::ms;
    } else if (column.integers && column.steps > 0 && first < 1e8) {
      unit = time_unit::ms;
      reading.unit_guessed = true;
    }
  }
  reading.layout.unit = unit == time_unit::s ? time_unit::unnamed : unit;
  // Dates keep their steps in single precision only counted from the
  // first.
  reading.layout.relative_time =
      first / seconds_divisor(unit) >= 1e8 || reading.layout.unit == time_unit::d;
}

// The columns of numbers from `first_channel` on are the channels; where
// columns of something else lie between them (a label, a clock chansep does
// not read), the reading picks the time and the channels with --columns
// and leaves those out. False, `reading` unchanged, where no such column
// lies between.
bool pick_columns(const std::vector<column_finding>& columns, int first_channel, int time_column,
                  bool always, layout_reading& reading) {
  std::vector<int> channels;
  const auto n = static_cast<int>(columns.size());
  for (int j = first_channel; j < n && static_cast<int>(channels.size()) < max_channels; ++j) {
    if (columns[static_cast<std::size_t>(j)].numbers) channels.push_back(j);
  }
  if (channels.empty() ||
      (!always && channels.back() - first_channel + 1 == static_cast<int>(channels.size()))) {
    return false;
  }
  std::vector<int> picked;
  if (time_column >= 0) picked.push_back(time_column);
  picked.insert(picked.end(), channels.begin(), channels.end());
  data_layout& layout = reading.layout;
  layout.index = false;
  layout.column_ranges = 0;
  for (std::size_t k = 0; k < picked.size(); ++k) {
    const auto field = static_cast<std::uint16_t>(picked[k] + 1);
    if (layout.column_ranges > 0 && layout.columns[layout.column_ranges - 1].last + 1 == field) {
      layout.columns[layout.column_ranges - 1].last = field;
    } else {
      layout.columns[layout.column_ranges++] = {field, field};
    }
  }
  for (int j = 0; j < n; ++j) {
    const auto at = static_cast<std::size_t>(j);
    if (j == time_column) {
      reading.roles[at] = column_role::time;
    } else if (std::find(channels.begin(), channels.end(), j) != channels.end()) {
      reading.roles[at] = column_role::channel;
    } else if (j < channels.back() || j < time_column) {
      reading.roles[at] = column_role::skipped;
    } else if (!columns[at].numbers) {
      reading.roles[at] = column_role::text;
    }
  }
  reading.channels = static_cast<int>(channels.size());
  reading.clock_stamps =
      time_column >= 0 && columns[static_cast<std::size_t>(time_column)].clock_stamps;
  return true;
}

// A reading with the index and time columns given (-1 for none); false when
// no channel column follows them.
bool make_reading(const layout_finding& finding, int index_column, int time_column,
                  layout_reading& reading) {
  const auto& columns = finding.columns;
  reading.layout.index = index_column == 0;
  reading.layout.delimiter = finding.delimiter;
  reading.layout.decimal_comma = finding.decimal_comma;
  if (time_column < 0) {
    reading.layout.rate = finding.header_rate;
    // An interval whose inverse --rate writes exactly gives the rate (i /
    // 500 is the time i x 0.002 means, to the bit); any other is kept, so
    // that line i's time is i x the interval, not i / a rounded rate.
    if (!rate_reads_back(finding.header_rate)) reading.layout.interval = finding.header_interval;
    reading.rate_unknown = finding.header_rate <= 0;
  } else if (!columns[static_cast<std::size_t>(time_column)].clock_stamps) {
    read_time_numbers(columns[static_cast<std::size_t>(time_column)], reading);
  }
  const int first_channel = std::max(index_column, time_column) + 1;
  reading.roles.assign(columns.size(), column_role::unused);
  // A time after the second column is read only by picking the columns.
  if (pick_columns(columns, first_channel, time_column, time_column > 1, reading)) return true;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    const auto jj = static_cast<int>(j);
    if (jj == index_column) {
      reading.roles[j] = column_role::index;
    } else if (jj == time_column) {
      reading.roles[j] = column_role::time;
    } else if (!columns[j].numbers) {
      reading.roles[j] = column_role::text;
    } else if (jj >= first_channel && reading.channels == jj - first_channel &&
               reading.channels < max_channels) {
      reading.roles[j] = column_role::channel;
      ++reading.channels;
    }
  }
  reading.clock_stamps =
      time_column >= 0 && columns[static_cast<std::size_t>(time_column)].clock_stamps;
  return reading.channels > 0;
}

// Whole-number times without a unit, taken as milliseconds, that step by
// 100 or more on average may as well be microseconds (a 1 kHz logger's
// micros() steps by 1000), and by 100,000 or more nanoseconds: each
// reading is named beside, and the checks keep those that convert
// cleanly.
void add_other_units(layout_finding& finding) {
  if (finding.readings.empty()) return;
  const layout_reading first = finding.readings.front();
  if (!first.unit_guessed) return;
  const data_layout& layout = first.layout;
  const auto time = static_cast<std::size_t>(layout.picks_columns() ? layout.columns[0].first - 1
                                             : layout.index         ? 1
                                                                    : 0);
  const column_finding& column = finding.columns[time];
  const double step = (column.last - column.first) / std::max(column.steps, 1);
  // Steps beyond any clock's (a column of huge numbers) name no unit.
  if (!(step >= 100 && step < 1e12)) return;
  std::string units = "milliseconds";
  std::size_t at = 1;
  for (const auto& [unit, least] : {std::pair{time_unit::us, 100.0}, {time_unit::ns, 1e5}}) {
    if (step < least) continue;
    layout_reading other = first;
    other.layout.unit = unit;
    finding.readings.insert(finding.readings.begin() + static_cast<std::ptrdiff_t>(at++), other);
    units += ", or " + std::string(time_unit_words(unit));
  }
  if (!finding.ambiguity.empty()) finding.ambiguity += "; ";
  finding.ambiguity += "whole-number times that step by " +
                       render_integer(static_cast<std::int64_t>(step)) + " on average: " + units;
}

// Times taken as days may be seconds after all (a clock counting seconds
// from 20,000 at 1 kHz or faster): the reading in seconds, counted from the
// first, is kept for when the days do not convert cleanly.
void add_seconds_for_days(layout_finding& finding) {
  for (std::size_t k = 0; k < finding.readings.size(); ++k) {
    if (!finding.readings[k].days_guessed) continue;
    layout_reading seconds = finding.readings[k];
    seconds.days_guessed = false;
    seconds.layout.unit = time_unit::unnamed;
    seconds.fallback = true;
    finding.readings.insert(finding.readings.begin() + static_cast<std::ptrdiff_t>(k) + 1, seconds);
    return;
  }
}

// With no time in the first two columns, a later column that is surely a
// time (clock stamps, a time's name, stamps since a date, or rising numbers
// after columns of settings) is the time: the reading picks it and the
// columns of numbers after it with --columns; where none follows, no
// reading, and why.
void take_a_later_time(layout_finding& finding) {
  const auto& c = finding.columns;
  for (std::size_t j = 2; j < c.size(); ++j) {
    const column_finding& column = c[j];
    const bool stamps = column.numbers && column.increasing && std::fabs(column.first) >= 1e8;
    // Rising numbers after columns that hold no number on every line (an
    // oscilloscope's settings, or nothing), in a file that gives no rate.
    const bool mostly_rising = std::int64_t{column.rises} * 10 >= std::int64_t{column.steps} * 9;
    const bool after_settings = column.numbers && column.steps > 0 && mostly_rising &&
                                !c[0].numbers && finding.header_rate <= 0;
    if (!(column.clock_stamps || stamps || (column.numbers && names_a_time(column.name)) ||
          after_settings)) {
      continue;
    }
    finding.readings.clear();
    layout_reading reading;
    if (make_reading(finding, -1, static_cast<int>(j), reading)) {
      finding.readings.push_back(reading);
      return;
    }
    finding.later_time = "column " + render_integer(static_cast<std::int64_t>(j) + 1) +
                         " looks like the time, but chansep reads the channels after the time "
                         "only, and no column after it holds a number on every data line: move "
                         "it before the channels";
    return;
  }
}

}  // namespace

void add_readings(layout_finding& finding) {
  const auto& c = finding.columns;
  const auto n = static_cast<int>(c.size());
  const bool several = finding.data_lines >= 2;
  const auto time_like = [&](int j) {
    if (j >= n) return false;
    const column_finding& column = c[static_cast<std::size_t>(j)];
    // Times that mostly rise, or a column named so, are the time: a run
    // then warns where it does not rise.
    const bool mostly = std::int64_t{column.rises} * 10 >= std::int64_t{column.steps} * 9;
    return (column.clock_stamps || column.numbers) && several &&
           (mostly || names_a_time(column.name));
  };
  const bool counts0 = several && c[0].numbers && c[0].counts_by_one;
  const bool time1 = n > 1 && time_like(1);
  // A name decides over the numbers: a count's (Sample, Scan) is no time,
  // however it rises, and a time's name in column 2 wins over a column 1
  // named otherwise.
  const bool named_count0 = names_an_index(c[0].name) && !names_a_time(c[0].name);
  const bool named_time1 =
      time1 && names_a_time(c[1].name) && !names_a_time(c[0].name) && !c[0].name.empty();
  // A first column of rising fractions with an odd field or two is a time
  // with a fault (a run then warns of it), not an index to skip: taken for
  // an index, the time would come from the channels.
  const bool faulty_time0 =
      several && !c[0].numbers && !c[0].clock_stamps && c[0].steps >= 2 && c[0].odd_line > 0 &&
      std::int64_t{c[0].rises} * 10 >= std::int64_t{c[0].steps} * 9 && !names_an_index(c[0].name);
  const bool time0 = (time_like(0) || faulty_time0) && (!counts0 || names_a_time(c[0].name)) &&
                     !named_count0 && !named_time1;
  const auto add = [&finding](int index_column, int time_column, bool fallback = false) {
    layout_reading reading;
    reading.fallback = fallback;
    if (make_reading(finding, index_column, time_column, reading)) {
      finding.readings.push_back(reading);
    }
  };
  if (!several) {
    // One data line shows no steps: the layout a run takes without options.
    if (n >= 3) add(0, 1);
    if (n < 3) add(-1, 0);
  } else if (time0) {
    add(-1, 0);
    // Two times, as a stamp and the seconds since the start: the second,
    // when its name says so, serves if the first does not convert cleanly.
    if (time1 && c[1].increasing && names_a_time(c[1].name)) add(0, 1, true);
  } else if (time1) {
    add(0, 1);
  } else if (counts0 && !names_an_index(c[0].name) && finding.header_rate <= 0) {
    // Whole numbers counting by one: an index, or times in milliseconds.
    add(-1, 0);
    add(0, -1);
    if (finding.readings.size() == 2) {
      finding.ambiguity = "column 1 counts up by one: an index, or the time in milliseconds";
    }
  } else {
    add(c[0].numbers && !counts0 ? -1 : 0, -1);
  }
  // A lone column of numbers, whatever they do, is one channel.
  if (finding.readings.empty() && n == 1 && c[0].numbers) add(-1, -1);
  if (!time0 && !time1) take_a_later_time(finding);
  add_other_units(finding);
  add_seconds_for_days(finding);
}

std::string no_channel_problem(const layout_finding& finding) {
  for (std::size_t j = 0; j < finding.columns.size(); ++j) {
    const column_finding& column = finding.columns[j];
    if (column.numbers || column.clock_stamps || j == 0) continue;
    return "no column after the index and the time holds a number on every data line (column " +
           render_integer(static_cast<std::int64_t>(j) + 1) + " on line " +
           render_integer(column.odd_line) + ": \"" + column.odd_text + "\")";
  }
  return "no column after the index and the time holds a number on every data line";
}
