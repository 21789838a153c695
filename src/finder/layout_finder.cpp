// Finding an input file's layout: its start read through the input file's
// own line reader, so that the lines are split as a run splits them.
#include "finder/layout_finder.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "host/platform.h"
#include "input/data_warnings.h"
#include "input/input_file.h"
#include "input/input_reader.h"
#include "input/sample_table.h"
#include "input/statistics.h"

namespace {

// Copies the start of the open input `in` into `sample`, reading ahead and
// taking nothing: its lines, as read_line would hand them out, up to one
// past layout_sample_lines or up to the one that reaches
// layout_sample_bytes. True when they are the whole file.
bool read_sample(input_file_record& in, std::string& sample) {
  const std::string_view ahead = read_ahead(in, layout_sample_lines, layout_sample_bytes);
  std::int32_t lines = 0;
  std::size_t at = 0;
  while (lines <= layout_sample_lines && sample.size() < layout_sample_bytes) {
    const std::size_t feed = ahead.find('\n', at);
    if (feed == std::string_view::npos) {
      // The bytes after the last line feed are a line only where the file
      // ends without a failure, as read_line takes them.
      if (input_read_failed(in)) return false;
      sample.append(ahead.substr(at));
      return true;
    }
    sample.append(ahead.substr(at, feed + 1 - at));
    at = feed + 1;
    ++lines;
  }
  return false;
}

// Converts the lines looked at, `sample`, as `reading` says, as a run would,
// through an input and a table of the finder's own.
reading_check check_reading(std::string_view name, std::string_view sample,
                            const layout_finding& finding, const layout_reading& reading) {
  reading_check check;
  input_file_record in;
  if (!open_input_bytes(in, name, sample)) {
    check.warnings = "no memory to check the layout found";
    return check;
  }
  read_header_lines(in, finding.header_lines, [](std::int32_t, std::string_view) {});
  sample_table_record table;
  data_layout layout = reading.layout;
  if (reading.rate_unknown) layout.rate = 1000;  // any rate: the lines are what is checked
  // Over the whole file, one line more than the finder counted: a last line
  // it left out as maybe cut is read as a run reads it, kept (and warned
  // about) or left out.
  const std::int32_t limit = finding.data_lines + (finding.whole_file ? 1 : 0);
  const data_read_result result = read_data_lines(in, table, reading.channels + 1, layout, {limit});
  const bool failed = input_read_failed(in);
  close_input(in);
  const data_warnings_result warnings = data_warnings(result, layout, name);
  check.rate = compute_sample_rate(table, result.line_count);
  // A last line left out as cut off is named by the run; the rest decides.
  data_read_result uncut = result;
  uncut.cut_line = 0;
  const bool warned =
      result.cut_line > 0 ? data_warnings(uncut, layout, name).warned : warnings.warned;
  check.clean = !warned && !failed && result.line_count == finding.data_lines;
  check.warnings = warnings.text;
  return check;
}

// Checks `reading`; a time in numbers that warns is tried once more
// counted from the first line's, where single precision keeps its steps.
reading_check check_and_amend(std::string_view name, std::string_view sample,
                              const layout_finding& finding, layout_reading& reading) {
  reading_check check = check_reading(name, sample, finding, reading);
  const bool number_times = reading.layout.rate <= 0 && !reading.rate_unknown &&
                            !reading.clock_stamps && !reading.layout.relative_time;
  if (check.clean || !number_times) return check;
  layout_reading relative = reading;
  relative.layout.relative_time = true;
  reading_check second = check_reading(name, sample, finding, relative);
  if (!second.clean) return check;
  reading = relative;
  return second;
}

}  // namespace

file_layout find_file_layout(std::string_view name) {
  file_layout found;
  // A device such as con would read the console, not a recording.
  if (host_is_device_name(name)) {
    found.problem = "it names a device, not a file";
    return found;
  }
  input_file_record in;
  if (!open_input_file(in, name)) {
    found.problem = input_open_failure_text(in);
    return found;
  }
  found = find_input_layout(in);
  close_input(in);
  return found;
}

file_layout find_input_layout(input_file_record& in) {
  file_layout found;
  const std::string_view name = input_file_name(in);
  if (host_is_device_name(name)) {
    found.problem = "it names a device, not a file";
    return found;
  }
  found.opened = true;
  std::string sample;
  const bool whole = read_sample(in, sample);
  const bool utf16 = input_begins_as_utf16(in);
  const bool failed = input_read_failed(in) && sample.empty();
  const std::string failure = !failed ? std::string()
                              : in.line_too_long
                                  ? "its first line is longer than 16 MiB: it is no text file"
                                  : "it cannot be read: " + host_error_text(in.error);
  if (utf16) {
    found.problem =
        "it looks like UTF-16 text without a byte-order mark, which chansep cannot tell from "
        "binary: save it as UTF-8 text, or as UTF-16 with a byte-order mark";
    found.no_text = true;
    return found;
  }
  if (failed) {
    found.problem = failure;
    return found;
  }
  if (sample.find('\0') != std::string::npos) {
    found.problem = "it holds zero bytes, as binary files do: it is no text file";
    found.no_text = true;
    return found;
  }
  // The input file takes one byte-order mark off; a second would be text
  // in the first field, which a run reads as no number.
  if (sample.starts_with("\xEF\xBB\xBF")) {
    found.problem =
        "it begins with two UTF-8 byte-order marks, and a run reads the second as text in the "
        "first field: remove one";
    return found;
  }
  // Line ends of a carriage return alone (old Mac text): a run reads the
  // whole file as one line.
  const std::size_t return_at = sample.find('\r');
  if (return_at != std::string::npos && return_at + 1 < sample.size() &&
      sample.find('\n') == std::string::npos) {
    found.problem =
        "its lines end in a carriage return alone (old Mac text), which chansep does not take "
        "for a line end: save it with CR LF or LF line ends";
    return found;
  }
  found.finding = find_layout(sample, whole, true);
  if (!found.finding.found) {
    found.problem = found.finding.problem;
    return found;
  }
  for (const bool fallbacks : {false, true}) {
    if (fallbacks && !found.readings.empty()) break;
    for (layout_reading reading : found.finding.readings) {
      if (reading.fallback != fallbacks) continue;
      const reading_check check = check_and_amend(name, sample, found.finding, reading);
      if (check.clean) {
        found.readings.push_back(reading);
        found.checks.push_back(check);
      } else if (found.warnings.empty()) {
        found.warnings = check.warnings;
      }
    }
  }
  if (found.readings.empty()) {
    found.problem = "no reading converts its lines without a warning";
  }
  return found;
}

const layout_reading* reading_to_use(const file_layout& found) {
  if (!found.readings.empty()) return &found.readings.front();
  if (found.finding.found) return &found.finding.readings.front();
  return nullptr;
}
