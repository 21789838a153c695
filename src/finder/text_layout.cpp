// Finding a recording's layout: each field syntax the reader knows is tried
// on the sample's lines; the one under which most columns hold a number on
// every data line wins, and the columns' numbers say which is the index,
// the time and the channels.
#include "finder/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finder/header_words.h"
#include "input/clock_stamps.h"
#include "input/data_layout.h"
#include "input/data_notes.h"
#include "input/field_syntax.h"
#include "input/sample_table.h"
#include "number/number_parse.h"
#include "number/number_render.h"

namespace {

// A field syntax: the delimiter (0 for whitespace) and the decimal mark.
struct syntax_choice {
  char delimiter;
  bool decimal_comma;
};

// In order of preference where two read the same: whitespace first, as it
// needs no option and reads single tabs and blanks alike.
constexpr syntax_choice syntax_choices[] = {{0, false}, {',', false}, {';', false}, {'\t', false},
                                            {0, true},  {';', true},  {'\t', true}};

// The lines to look at, without their line feeds; `whole` tells whether
// they are all of the file.
std::vector<std::string_view> sample_lines(std::string_view sample, bool whole_file, bool& whole) {
  if (sample.starts_with("\xEF\xBB\xBF")) sample.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!sample.empty() && lines.size() < static_cast<std::size_t>(layout_sample_lines)) {
    const std::size_t feed = sample.find('\n');
    if (feed == std::string_view::npos) {
      // An unfinished last line is a line only when the file ends there.
      if (whole_file) {
        lines.push_back(sample);
        sample = {};
      }
      break;
    }
    lines.push_back(sample.substr(0, feed));
    sample.remove_prefix(feed + 1);
  }
  whole = whole_file && sample.empty();
  return lines;
}

// The fields of `line` as the reader splits them under `syntax`, the first
// max_described_columns of them; returns how many there are in all.
int split_fields(std::string_view line, syntax_choice syntax,
                 std::vector<std::string_view>& fields) {
  return static_cast<int>(split_line_fields(line, syntax.delimiter, syntax.decimal_comma, fields,
                                            max_described_columns));
}

enum class field_kind : char { empty, number, clock, text };

// What `field` holds, and its number when it is one.
field_kind kind_of(std::string_view field, char mark, double& value) {
  if (field.empty()) return field_kind::empty;
  const char* const end = field.data() + field.size();
  const parse_result r = parse_number(field.data(), end, number_variant::data_field, mark);
  if (r.found && r.ptr == end) {
    value = r.value;
    return field_kind::number;
  }
  clock_stamp stamp;
  if (read_clock_stamp(field, mark, stamp)) return field_kind::clock;
  return field_kind::text;
}

char mark_of(syntax_choice syntax) {
  return syntax.decimal_comma ? ',' : '.';
}

// A line that holds data: two numbers or clock stamps, one of them in the
// first two fields, or a single number.
bool is_data_like(const std::vector<std::string_view>& fields, syntax_choice syntax) {
  double value = 0;
  if (fields.size() == 1) return kind_of(fields[0], mark_of(syntax), value) == field_kind::number;
  int numbers = 0;
  bool early = false;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const field_kind kind = kind_of(fields[j], mark_of(syntax), value);
    if (kind != field_kind::number && kind != field_kind::clock) continue;
    ++numbers;
    if (j < 2) early = true;
  }
  return numbers >= 2 && early;
}

// What one syntax makes of the lines.
struct syntax_trial {
  syntax_choice syntax{};
  bool found = false;
  std::size_t start = 0;  // the first data line among the lines
  int fields = 0;         // fields on it
  std::int32_t data_lines = 0;
  int full_columns = 0;  // columns with a number or a clock stamp on every data line
  std::vector<column_finding> columns;
};

// The first line from which four more non-blank lines, or all that are
// left, hold data with as many fields (the sample's last line, which a
// recorder may have cut, with any number).
bool find_data_start(const std::vector<std::string_view>& lines, syntax_choice syntax,
                     std::size_t& start) {
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int count = split_fields(lines[i], syntax, fields);
    if (count == 0 || !is_data_like(fields, syntax)) continue;
    int checked = 0;
    bool steady = true;
    for (std::size_t k = i + 1; k < lines.size() && checked < 4 && steady; ++k) {
      const int more = split_fields(lines[k], syntax, fields);
      if (more == 0) continue;
      ++checked;
      steady = is_data_like(fields, syntax) && (more == count || k + 1 == lines.size());
    }
    if (steady) {
      start = i;
      return true;
    }
  }
  return false;
}

// The seconds of clock stamp `field` from `first`, a clock-only stamp more
// than 12 hours before `previous` a day later, as a run counts them.
double clock_seconds(std::string_view field, char mark, const clock_stamp& first,
                     std::int64_t& days, double previous) {
  clock_stamp stamp;
  read_clock_stamp(field, mark, stamp);
  double seconds = seconds_between(first, stamp, days);
  if (!stamp.dated && seconds < previous - seconds_a_day / 2.0) {
    ++days;
    seconds = seconds_between(first, stamp, days);
  }
  return seconds;
}

// Counts a step from one line's number or clock stamp to the next's.
void count_step(column_finding& column, bool rises) {
  ++column.steps;
  if (rises) {
    ++column.rises;
  } else {
    column.increasing = false;
  }
}

// A column's running state over the data lines.
struct column_state {
  double previous = 0;  // the number on the line before, or its clock stamp's seconds
  clock_stamp first_stamp;
  std::int64_t days = 0;
};

// Adds the field of data line `file_line` to its column's finding; a
// missing field (a null view) counts as a short line.
void take_field(column_finding& column, std::string_view field, char mark, bool first_line,
                std::int64_t file_line, column_state& state) {
  if (field.data() == nullptr) {
    ++column.short_lines;
    return;
  }
  double value = 0;
  const field_kind kind = kind_of(field, mark, value);
  if (kind == field_kind::clock && column.clock_stamps) {
    if (first_line) read_clock_stamp(field, mark, state.first_stamp);
    const double seconds =
        clock_seconds(field, mark, state.first_stamp, state.days, state.previous);
    if (!first_line) count_step(column, seconds > state.previous);
    state.previous = seconds;
  }
  double& previous = state.previous;
  if (kind != field_kind::clock) column.clock_stamps = false;
  if (kind != field_kind::number) {
    if (column.numbers && kind != field_kind::clock) {
      column.odd_line = file_line;
      column.odd_text = std::string(field.substr(0, max_quoted_field));
    }
    column.numbers = false;
    column.integers = column.counts_by_one = false;
    if (kind != field_kind::clock) column.increasing = false;
    return;
  }
  if (value != std::floor(value)) column.integers = false;
  column.last = value;
  if (first_line) {
    column.first = value;
  } else {
    count_step(column, value > previous);
    if (!(value == previous + 1)) column.counts_by_one = false;
  }
  if (!column.integers) column.counts_by_one = false;
  previous = value;
}

syntax_trial try_syntax(const std::vector<std::string_view>& lines, syntax_choice syntax) {
  syntax_trial trial;
  trial.syntax = syntax;
  if (!find_data_start(lines, syntax, trial.start)) return trial;
  std::vector<std::string_view> fields;
  trial.fields = split_fields(lines[trial.start], syntax, fields);
  const int described = std::min(trial.fields, max_described_columns);
  trial.columns.assign(static_cast<std::size_t>(described), column_finding{});
  std::vector<column_state> states(static_cast<std::size_t>(described));
  for (std::size_t i = trial.start; i < lines.size(); ++i) {
    if (split_fields(lines[i], syntax, fields) == 0) continue;
    const bool first = trial.data_lines == 0;
    ++trial.data_lines;
    for (std::size_t j = 0; j < trial.columns.size(); ++j) {
      const std::string_view field = j < fields.size() ? fields[j] : std::string_view{};
      take_field(trial.columns[j], field, mark_of(syntax), first, static_cast<std::int64_t>(i) + 1,
                 states[j]);
    }
  }
  for (const column_finding& column : trial.columns) {
    if (column.numbers || column.clock_stamps) ++trial.full_columns;
  }
  trial.found = trial.full_columns >= 1;
  return trial;
}

// Whether `a` reads the lines better than `b`: more full columns, then fewer
// other columns, then more data lines.
bool reads_better(const syntax_trial& a, const syntax_trial& b) {
  if (!b.found) return a.found;
  if (!a.found) return false;
  if (a.full_columns != b.full_columns) return a.full_columns > b.full_columns;
  if (a.fields != b.fields) return a.fields < b.fields;
  return a.data_lines > b.data_lines;
}

// Whether two syntaxes give the same numbers on the data lines looked at.
bool read_alike(const std::vector<std::string_view>& lines, const syntax_trial& a,
                const syntax_trial& b) {
  if (a.start != b.start || a.fields != b.fields) return false;
  std::vector<std::string_view> fa;
  std::vector<std::string_view> fb;
  for (std::size_t i = a.start; i < lines.size(); ++i) {
    if (split_fields(lines[i], a.syntax, fa) != split_fields(lines[i], b.syntax, fb)) return false;
    for (std::size_t j = 0; j < fa.size(); ++j) {
      double va = 0;
      double vb = 0;
      const field_kind ka = kind_of(fa[j], mark_of(a.syntax), va);
      const field_kind kb = kind_of(fb[j], mark_of(b.syntax), vb);
      if (ka != kb || va != vb) return false;
      if (ka == field_kind::clock && fa[j] != fb[j]) return false;
    }
  }
  return true;
}

// The columns' names from the last non-blank header line, when it splits
// into as many fields as the data lines, or one or two more (a comment
// column left empty, as some exporters write), and not all of them are
// numbers.
void take_names(const std::vector<std::string_view>& lines, const syntax_trial& trial,
                layout_finding& finding) {
  std::size_t k = trial.start;
  std::vector<std::string_view> fields;
  while (k > 0) {
    --k;
    const int count = split_fields(lines[k], trial.syntax, fields);
    if (count == 0) continue;
    if (count < trial.fields || count > trial.fields + 2) return;
    bool text = false;
    for (std::string_view field : fields) {
      double value = 0;
      if (kind_of(field, mark_of(trial.syntax), value) == field_kind::text) text = true;
    }
    if (!text) return;
    std::string_view line = lines[k];
    while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
    finding.names_line = std::string(line);
    for (std::size_t j = 0; j < finding.columns.size() && j < fields.size(); ++j) {
      finding.columns[j].name = std::string(fields[j]);
    }
    return;
  }
}

// Sets the reading's unit and relative times for number times in `column`.
void read_time_numbers(const column_finding& column, layout_reading& reading) {
  time_unit unit = unit_in_name(column.name);
  const double first = std::fabs(column.first);
  if (unit == time_unit::unnamed) {
    if (first >= 1e17) {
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
  reading.layout.relative_time = first / seconds_divisor(unit) >= 1e8;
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
    reading.rate_unknown = finding.header_rate <= 0;
  } else if (!columns[static_cast<std::size_t>(time_column)].clock_stamps) {
    read_time_numbers(columns[static_cast<std::size_t>(time_column)], reading);
  }
  const int first_channel = std::max(index_column, time_column) + 1;
  reading.roles.assign(columns.size(), column_role::unused);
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
// micros() steps by 1000): the reading in microseconds is named beside.
void add_microseconds(layout_finding& finding) {
  if (finding.readings.empty()) return;
  const layout_reading first = finding.readings.front();
  if (!first.unit_guessed) return;
  const auto time = static_cast<std::size_t>(first.layout.index ? 1 : 0);
  const column_finding& column = finding.columns[time];
  const double step = (column.last - column.first) / std::max(column.steps, 1);
  // Steps beyond any clock's (a column of huge numbers) name no unit.
  if (!(step >= 100 && step < 1e12)) return;
  layout_reading micro = first;
  micro.layout.unit = time_unit::us;
  finding.readings.insert(finding.readings.begin() + 1, micro);
  if (!finding.ambiguity.empty()) finding.ambiguity += "; ";
  finding.ambiguity += "whole-number times that step by " +
                       render_integer(static_cast<std::int64_t>(step)) +
                       " on average: milliseconds, or microseconds";
}

// With no time in the first two columns, a later column that is surely a
// time (clock stamps, a time's name, or stamps since a date) leaves no
// reading: chansep reads the time from the first two only, and the
// channels would hold it.
void refuse_a_later_time(layout_finding& finding) {
  for (std::size_t j = 2; j < finding.columns.size(); ++j) {
    const column_finding& column = finding.columns[j];
    const bool stamps = column.numbers && column.increasing && std::fabs(column.first) >= 1e8;
    if (!(column.clock_stamps || stamps || (column.numbers && names_a_time(column.name)))) {
      continue;
    }
    finding.readings.clear();
    finding.later_time = "column " + render_integer(static_cast<std::int64_t>(j) + 1) +
                         " looks like the time, but chansep reads the time from the first or "
                         "the second column only: move it there, or leave it out";
    return;
  }
}

// The readings of the columns found: which is the index and which the time.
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
  const bool time0 = time_like(0) && (!counts0 || names_a_time(c[0].name));
  const bool time1 = n > 1 && time_like(1);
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
  if (!time0 && !time1) refuse_a_later_time(finding);
  add_microseconds(finding);
}

// Why no reading was found, naming the first column that let it down.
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

}  // namespace

std::string time_field_words(const layout_reading& reading) {
  if (reading.clock_stamps) return "time as clock stamps";
  std::string text = "time in " + std::string(time_unit_words(reading.layout.unit));
  if (reading.layout.relative_time) text += ", counted from the first line's";
  return text;
}

std::string reading_summary(const layout_reading& reading) {
  if (reading.layout.rate > 0 || reading.rate_unknown) {
    return (reading.layout.index ? "an index and " : "") + channel_count_text(reading.channels) +
           ", no time field";
  }
  return (reading.layout.index ? "an index, the " : "the ") + time_field_words(reading) + " and " +
         channel_count_text(reading.channels);
}

std::string channel_count_text(int channels) {
  return render_integer(channels) + (channels == 1 ? " channel" : " channels");
}

namespace {

// What the lines say under the syntax of `trial`, which found data lines.
layout_finding finding_of(const std::vector<std::string_view>& lines, const syntax_trial& trial) {
  layout_finding finding;
  finding.lines_looked_at = static_cast<std::int32_t>(lines.size());
  finding.header_lines = static_cast<std::int32_t>(trial.start);
  finding.first_data_line = static_cast<std::int64_t>(trial.start) + 1;
  finding.data_lines = trial.data_lines;
  finding.delimiter = trial.syntax.delimiter;
  finding.decimal_comma = trial.syntax.decimal_comma;
  finding.fields = trial.fields;
  finding.columns = trial.columns;
  take_names(lines, trial, finding);
  for (std::size_t k = 0; k < trial.start && finding.header_rate <= 0; ++k) {
    const double rate = rate_in_line(lines[k], mark_of(trial.syntax));
    if (rate >= 0.001 && rate <= 1e9) {
      finding.header_rate = rate;
      finding.header_rate_line = static_cast<std::int64_t>(k) + 1;
    }
  }
  add_readings(finding);
  if (!finding.later_time.empty()) {
    finding.problem = finding.later_time;
  } else if (finding.readings.empty()) {
    finding.problem = no_channel_problem(finding);
  } else {
    finding.found = true;
  }
  return finding;
}

}  // namespace

layout_finding find_layout(std::string_view sample, bool whole_file) {
  bool whole = false;
  const std::vector<std::string_view> lines = sample_lines(sample, whole_file, whole);
  if (lines.empty()) {
    layout_finding finding;
    finding.problem = whole_file ? "the file is empty" : "its first line is longer than 4 MB";
    return finding;
  }
  std::vector<syntax_trial> trials;
  for (const syntax_choice syntax : syntax_choices) trials.push_back(try_syntax(lines, syntax));
  std::size_t best = 0;
  for (std::size_t k = 1; k < trials.size(); ++k) {
    if (reads_better(trials[k], trials[best])) best = k;
  }
  if (!trials[best].found) {
    layout_finding finding;
    finding.lines_looked_at = static_cast<std::int32_t>(lines.size());
    finding.whole_file = whole;
    finding.problem =
        "no line holds two numbers in a layout chansep reads (fields separated by blanks, "
        "commas, semicolons or tabs)";
    return finding;
  }
  layout_finding finding = finding_of(lines, trials[best]);
  finding.whole_file = whole;
  // A second syntax as good that reads other numbers from the same lines,
  // or commas that may as well be decimal commas in lines of one number:
  // the file cannot tell which is meant.
  const syntax_trial& chosen = trials[best];
  for (std::size_t k = 0; k < trials.size(); ++k) {
    const syntax_trial& other = trials[k];
    const bool one_number_a_line = chosen.syntax.delimiter == ',' && other.syntax.decimal_comma &&
                                   other.fields == 1 && other.full_columns == 1;
    if (k == best || !other.found || other.start != chosen.start ||
        other.data_lines != chosen.data_lines ||
        (reads_better(chosen, other) && !one_number_a_line) || read_alike(lines, chosen, other)) {
      continue;
    }
    const layout_finding second = finding_of(lines, other);
    if (!second.found) continue;
    for (const layout_reading& reading : second.readings) finding.readings.push_back(reading);
    if (!finding.ambiguity.empty()) finding.ambiguity += "; ";
    finding.ambiguity +=
        one_number_a_line
            ? "a comma may separate two fields or mark the decimals of one number"
            : "the lines read as numbers both with " +
                  field_syntax_words(chosen.syntax.delimiter, chosen.syntax.decimal_comma) +
                  " and with " +
                  field_syntax_words(other.syntax.delimiter, other.syntax.decimal_comma);
    break;
  }
  return finding;
}
