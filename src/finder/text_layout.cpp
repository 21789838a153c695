// Finding a recording's layout: each field syntax the reader knows is tried
// on the sample's lines; the one under which most columns hold a number on
// every data line wins, and the columns' numbers say which is the index,
// the time and the channels.
#include "finder/text_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finder/column_findings.h"
#include "finder/header_words.h"
#include "finder/layout_finding.h"
#include "finder/layout_readings.h"
#include "finder/line_fields.h"
#include "input/data_layout.h"
#include "number/number_render.h"

namespace {

// The lines to look at, without their line feeds; `whole` tells whether
// they are all of the file.
std::vector<std::string_view> sample_lines(std::string_view sample, bool whole_file, bool& whole) {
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

// A rate from the numeric preamble: the one header line that repeats a
// plausible rate in every field (a start time in seconds since 1970 is
// none: it is beyond the highest rate).
void take_preamble_rate(const std::vector<std::string_view>& lines, const syntax_trial& trial,
                        layout_finding& finding) {
  int found = 0;
  for (std::size_t k = 0; k < trial.start; ++k) {
    const double value = repeated_value_of(lines[k], trial.syntax);
    if (!(value >= lowest_rate && value <= highest_rate)) continue;
    if (++found > 1) {
      finding.header_rate = 0;
      finding.header_rate_line = 0;
      return;
    }
    finding.header_rate = value;
    finding.header_rate_line = static_cast<std::int64_t>(k) + 1;
  }
}

// The rate the header lines give: the first line that names a sample rate
// or interval, else the one line that gives a number of hertz alone (two
// such lines leave the rate unknown).
void take_header_rate(const std::vector<std::string_view>& lines, const syntax_trial& trial,
                      layout_finding& finding) {
  header_rate bare;
  std::int64_t bare_line = 0;
  int bare_lines = 0;
  for (std::size_t k = 0; k < trial.start; ++k) {
    const header_rate rate = rate_in_line(lines[k], mark_of(trial.syntax));
    if (!(rate.rate >= lowest_rate && rate.rate <= highest_rate)) continue;
    if (rate.named) {
      finding.header_rate = rate.rate;
      finding.header_interval = rate.interval;
      finding.header_rate_line = static_cast<std::int64_t>(k) + 1;
      return;
    }
    bare = rate;
    bare_line = static_cast<std::int64_t>(k) + 1;
    ++bare_lines;
  }
  if (bare_lines == 1) {
    finding.header_rate = bare.rate;
    finding.header_rate_line = bare_line;
    return;
  }
  if (bare_lines == 0) take_preamble_rate(lines, trial, finding);
}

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
  take_header_rate(lines, trial, finding);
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

layout_finding find_layout(std::string_view sample, bool whole_file, bool bom_taken) {
  if (!bom_taken && sample.starts_with("\xEF\xBB\xBF")) sample.remove_prefix(3);
  bool whole = false;
  const std::vector<std::string_view> lines = sample_lines(sample, whole_file, whole);
  if (lines.empty()) {
    layout_finding finding;
    finding.problem = whole_file ? "the file is empty" : "its first line is longer than 4 MB";
    return finding;
  }
  std::vector<syntax_trial> trials;
  for (const syntax_choice syntax : syntax_choices) {
    trials.push_back(try_syntax(lines, syntax, whole));
  }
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
    layout_finding second = finding_of(lines, other);
    if (!second.found) continue;
    // A header line that names the columns under one syntax only settles it.
    if (!finding.names_line.empty() && second.names_line.empty()) continue;
    if (finding.names_line.empty() && !second.names_line.empty()) {
      second.whole_file = whole;
      finding = second;
      break;
    }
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
