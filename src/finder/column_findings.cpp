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

}  // namespace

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
