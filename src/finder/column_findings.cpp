// A sample's columns under one field syntax, line by line.
#include "finder/column_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finder/layout_finding.h"
#include "finder/line_fields.h"
#include "input/clock_stamps.h"
#include "input/data_notes.h"
#include "number/number_parse.h"

namespace {

// What a line holds under a syntax, as far as finding the data's start
// goes: its fields, whether it looks like data, and its numbers (NaN where
// a field holds none).
struct line_shape {
  int fields = 0;  // 0: a blank line
  bool data_like = false;
  std::vector<double> numbers;
  std::vector<field_kind> kinds;
};

line_shape shape_of(std::string_view line, syntax_choice syntax,
                    std::vector<std::string_view>& fields) {
  line_shape shape;
  shape.fields = split_fields(line, syntax, fields);
  if (shape.fields == 0) return shape;
  shape.data_like = is_data_like(fields, syntax);
  for (const std::string_view field : fields) {
    double value = 0;
    const field_kind kind = kind_of(field, mark_of(syntax), value);
    shape.kinds.push_back(kind);
    shape.numbers.push_back(kind == field_kind::number ? value : std::nan(""));
  }
  return shape;
}

// The first line from which four more non-blank lines, or all that are
// left, hold data with as many fields (the sample's last line, which a
// recorder may have cut, with any number); the lines' count if none.
std::size_t steady_start(const std::vector<line_shape>& shapes) {
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].fields == 0 || !shapes[i].data_like) continue;
    int checked = 0;
    bool steady = true;
    for (std::size_t k = i + 1; k < shapes.size() && checked < 4 && steady; ++k) {
      if (shapes[k].fields == 0) continue;
      ++checked;
      steady =
          shapes[k].data_like && (shapes[k].fields == shapes[i].fields || k + 1 == shapes.size());
    }
    if (steady) return i;
  }
  return shapes.size();
}

// The number every field of `line` holds that is not empty, when it is the
// same on two fields or more and not 0; 0 otherwise.
double repeated_value(const line_shape& line) {
  int numbers = 0;
  double value = 0;
  for (std::size_t j = 0; j < line.numbers.size(); ++j) {
    const double v = line.numbers[j];
    if (std::isnan(v)) {
      if (line.kinds[j] != field_kind::empty) return 0;
      continue;
    }
    if (numbers > 0 && v != value) return 0;
    value = v;
    ++numbers;
  }
  return numbers >= 2 ? value : 0;
}

bool repeats_one_value(const line_shape& line) {
  return repeated_value(line) != 0;
}

// Whether line `i`, data-like, is rather a numeric preamble line before the
// data lines after it (up to 64 of them that repeat no value): one value in
// every field (a start time, a rate), which those lines do not repeat,
// beyond what one of their columns holds; or numbers in every column a
// million times beyond anything those columns hold (a start time in
// seconds beside values in g; a shock is not so far beyond what follows).
bool is_preamble(const std::vector<line_shape>& shapes, std::size_t i) {
  const line_shape& line = shapes[i];
  std::vector<double> largest(line.numbers.size(), 0.0);
  int data_lines = 0;
  for (std::size_t k = i + 1; k < shapes.size() && data_lines < 64; ++k) {
    const line_shape& data = shapes[k];
    if (data.fields == 0 || !data.data_like || repeats_one_value(data)) continue;
    ++data_lines;
    for (std::size_t j = 0; j < largest.size() && j < data.numbers.size(); ++j) {
      if (!std::isnan(data.numbers[j]))
        largest[j] = std::max(largest[j], std::fabs(data.numbers[j]));
    }
  }
  if (data_lines == 0) return false;
  bool beyond_one = false;
  bool far_beyond_all = true;
  int compared = 0;
  for (std::size_t j = 0; j < line.numbers.size(); ++j) {
    const double v = std::fabs(line.numbers[j]);
    if (std::isnan(v)) continue;
    ++compared;
    if (v > largest[j]) beyond_one = true;
    if (!(largest[j] > 0 && v >= 1e6 * largest[j])) far_beyond_all = false;
  }
  return (repeats_one_value(line) && beyond_one) || (compared >= 2 && far_beyond_all);
}

// Whether `line` may be a data line of the lines that start with `first`:
// it looks like data, and holds text nowhere `first` holds a number (a
// short line, or a ragged one, is a data line the run warns about).
bool fits_the_data(const line_shape& line, const line_shape& first) {
  if (!line.data_like) return false;
  for (std::size_t j = 0; j < line.kinds.size() && j < first.kinds.size(); ++j) {
    if (line.kinds[j] == field_kind::text && first.kinds[j] != field_kind::text) return false;
  }
  return true;
}

// Where the data lines start, decided over all the lines looked at: after
// the header's text, without the numeric preamble lines that come first
// (a start time or a rate repeated in every column), and with the short or
// ragged lines that come before the first four steady ones. Sets `start`
// and `fields`, the field count of the steady lines; false when no line
// starts data.
bool find_data_start(const std::vector<std::string_view>& lines, syntax_choice syntax,
                     std::size_t& start, int& fields) {
  std::vector<std::string_view> split;
  std::vector<line_shape> shapes;
  shapes.reserve(lines.size());
  for (const std::string_view line : lines) shapes.push_back(shape_of(line, syntax, split));
  std::size_t steady = steady_start(shapes);
  if (steady == shapes.size()) return false;
  fields = shapes[steady].fields;
  // Preamble lines at the steady start are header lines.
  std::size_t first = steady;
  while (is_preamble(shapes, first)) {
    std::size_t next = first + 1;
    while (next < shapes.size() && shapes[next].fields == 0) ++next;
    if (next == shapes.size() || !shapes[next].data_like) break;
    first = next;
  }
  // Data lines of another shape before the steady ones are data lines.
  if (first == steady) {
    for (std::size_t k = steady; k > 0;) {
      --k;
      if (shapes[k].fields == 0) continue;
      if (!fits_the_data(shapes[k], shapes[steady]) || is_preamble(shapes, k)) break;
      first = k;
    }
  }
  start = first;
  return true;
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
  bool seen = false;           // a number or a clock stamp was taken
  std::int32_t empty_run = 0;  // empty fields since the last field that held something
};

// Adds the field of data line `file_line` to its column's finding; a
// missing field (a null view) counts as a short line. An empty field, which
// a run reads as 0 and warns about, says nothing of what the column is.
void take_field(column_finding& column, std::string_view field, char mark, std::int64_t file_line,
                column_state& state) {
  if (field.data() == nullptr) {
    ++column.short_lines;
    return;
  }
  if (field.empty()) {
    ++state.empty_run;
    ++column.empty_fields;
    if (column.odd_line == 0) {
      column.odd_line = file_line;
      column.odd_text.clear();
    }
    return;
  }
  state.empty_run = 0;
  const bool first_line = !state.seen;
  double value = 0;
  const field_kind kind = kind_of(field, mark, value);
  if (kind == field_kind::number || kind == field_kind::clock) state.seen = true;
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
    clock_stamp date;
    if (kind == field_kind::text && field.size() == 10 &&
        read_clock_stamp(std::string(field) + " 00:00:00", mark, date)) {
      ++column.dates;
    }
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

}  // namespace

double repeated_value_of(std::string_view line, syntax_choice syntax) {
  std::vector<std::string_view> fields;
  return repeated_value(shape_of(line, syntax, fields));
}

syntax_trial try_syntax(const std::vector<std::string_view>& lines, syntax_choice syntax,
                        bool whole_file) {
  syntax_trial trial;
  trial.syntax = syntax;
  if (!find_data_start(lines, syntax, trial.start, trial.fields)) return trial;
  std::vector<std::string_view> fields;
  const int described = std::min(trial.fields, max_described_columns);
  trial.columns.assign(static_cast<std::size_t>(described), column_finding{});
  std::vector<column_state> states(static_cast<std::size_t>(described));
  // The file's last line, when shorter than the data lines, may have been
  // cut as it was written: a run leaves such a line out, so it says
  // nothing of the columns.
  std::size_t end = lines.size();
  while (end > trial.start && split_fields(lines[end - 1], syntax, fields) == 0) --end;
  if (whole_file && end > trial.start + 2 &&
      split_fields(lines[end - 1], syntax, fields) < trial.fields) {
    --end;
  }
  for (std::size_t i = trial.start; i < end; ++i) {
    if (split_fields(lines[i], syntax, fields) == 0) continue;
    ++trial.data_lines;
    for (std::size_t j = 0; j < trial.columns.size(); ++j) {
      const std::string_view field = j < fields.size() ? fields[j] : std::string_view{};
      take_field(trial.columns[j], field, mark_of(syntax), static_cast<std::int64_t>(i) + 1,
                 states[j]);
    }
  }
  // A column of empty fields alone, or of settings beside the samples
  // (filled on the first lines only: empty on most lines, or on a quarter
  // of them and at least 8, all at the end), holds neither numbers nor
  // stamps; an empty field here and there does not change a column's role.
  for (std::size_t j = 0; j < trial.columns.size(); ++j) {
    const std::int32_t empty = trial.columns[j].empty_fields;
    const bool settings =
        std::int64_t{empty} * 2 > trial.data_lines ||
        (states[j].empty_run == empty && empty >= 8 && std::int64_t{empty} * 4 >= trial.data_lines);
    if (states[j].seen && !settings) continue;
    column_finding& column = trial.columns[j];
    column.numbers = column.clock_stamps = false;
    column.integers = column.counts_by_one = column.increasing = false;
  }
  for (const column_finding& column : trial.columns) {
    if (column.numbers || column.clock_stamps) ++trial.full_columns;
  }
  trial.found = trial.full_columns >= 1;
  return trial;
}

bool reads_better(const syntax_trial& a, const syntax_trial& b) {
  if (!b.found) return a.found;
  if (!a.found) return false;
  if (a.full_columns != b.full_columns) return a.full_columns > b.full_columns;
  if (a.fields != b.fields) return a.fields < b.fields;
  return a.data_lines > b.data_lines;
}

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

void take_names(const std::vector<std::string_view>& lines, const syntax_trial& trial,
                layout_finding& finding) {
  // Data lines that start with empty fields (an exporter's row names left
  // out) may be named by a line without those fields.
  std::size_t leading_empty = 0;
  while (leading_empty < finding.columns.size() &&
         finding.columns[leading_empty].empty_fields == finding.data_lines) {
    ++leading_empty;
  }
  std::size_t k = trial.start;
  std::vector<std::string_view> fields;
  while (k > 0) {
    --k;
    const int count = split_fields(lines[k], trial.syntax, fields);
    if (count == 0) continue;
    if (count > trial.fields + 2) return;
    std::size_t shift = 0;
    if (count < trial.fields) {
      // A setting's line of fewer fields between the names and the data
      // (a start time, an interval) is passed over.
      if (count + static_cast<int>(leading_empty) != trial.fields) continue;
      shift = leading_empty;
    }
    bool text = false;
    for (std::string_view field : fields) {
      double value = 0;
      if (kind_of(field, mark_of(trial.syntax), value) == field_kind::text) text = true;
    }
    if (!text) return;
    std::string_view line = lines[k];
    while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
    finding.names_line = std::string(line);
    finding.names_line_number = static_cast<std::int64_t>(k) + 1;
    for (std::size_t j = 0; j + shift < finding.columns.size() && j < fields.size(); ++j) {
      finding.columns[j + shift].name = std::string(fields[j]);
    }
    return;
  }
}
