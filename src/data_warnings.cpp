// The data warnings' texts, from what the input reader noted.
#include "data_warnings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console.h"
#include "input_file.h"
#include "input_reader.h"
#include "number_render.h"
#include "run_state.h"

namespace {

// A number as the warnings show it: "%14.7g" without its padding.
std::string shown(double value) {
  const std::string text = render(conversion::general_14_7, value);
  return text.substr(text.find_first_not_of(' '));
}

// "1 field holds" or "12 fields hold".
std::string fields_hold(std::int64_t count) {
  return render_integer(count) + (count == 1 ? " field holds" : " fields hold");
}

// "\"0,914018\" on line 5", for the first field of a note.
std::string first_place(const field_note& note) {
  std::string text(1, '"');
  text += quotable_text(note.first_text);
  text += "\" on line ";
  text += render_integer(note.first_line);
  return text;
}

// Every warning takes the form "\n Warning:  text \n"; batch_run's first_said finds a warning by
// that mark and ends it at the " \n", so the trailing blank matters.
std::string warning(const std::string& text) {
  return "\n Warning:  " + text + " \n";
}

// No line holds all the numbers asked for.
std::string too_few_columns(const data_read_result& result, int asked) {
  // A short line whose fields are held together by separators other than blanks or tabs points to
  // the separators; otherwise the answers are the likelier cause.
  const std::string hint =
      result.short_lines_hold_separators
          ? "Fields must be separated by blanks or tabs."
          : "The file may hold fewer channels than answered, or no index column.";
  // With 5 numbers asked for (time and 4 channels) and a fullest line of 3 fields, this says the
  // last 2 hold repeated or zero values.
  return warning("no data line holds the " + render_integer(asked) +
                 " numbers asked for after its index (the time and " + render_integer(asked - 1) +
                 " channels); the fullest holds " + render_integer(result.fullest_line_fields) +
                 ", so the last " + render_integer(asked - result.fullest_line_fields) +
                 " of them hold repeated or zero values. " + hint);
}

// The spacing of single-precision numbers at `magnitude`.
double float_spacing_at(float magnitude) {
  // The gap from `magnitude` to the next float above it: 2^-23, about 1.19e-7, at 1.0f, and 2^-7 =
  // 0.0078125 at 100000.0f.
  return static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity())) -
         static_cast<double>(magnitude);
}

// Increasing times whose single-precision steps are coarse for the interval:
// the largest time is the first or the last.
std::string coarse_times(std::int32_t line_count) {
  // Fewer than two lines give no interval to compare with.
  if (line_count < 2) return {};
  const float first = sample_table[0][0];
  const float last = sample_table[0][line_count - 1];
  const double interval =
      (static_cast<double>(last) - static_cast<double>(first)) / (line_count - 1);
  // The negated test also drops a NaN interval, as well as times that end no later than they
  // start.
  if (!(interval > 0) || !std::isfinite(interval)) return {};
  // For increasing times the end with the larger magnitude has the coarsest float spacing, so only
  // the first and last times need checking.
  const float largest = std::fabs(first) > std::fabs(last) ? std::fabs(first) : std::fabs(last);
  const double spacing = float_spacing_at(largest);
  // Times near 100000 s (spacing 0.0078125 s) sampled every 0.01 s give 0.0078125 > 0.0025, so
  // this warns; the negated form again lets NaN through without a warning.
  if (!(spacing > interval / 4)) return {};
  return warning("the times reach " + shown(largest) +
                 " s, where single precision keeps steps of " + shown(spacing) +
                 " s, more than a quarter of the mean sample interval of " + shown(interval) +
                 " s, so the times in the channel files are coarse. Times counted from the start "
                 "of the recording keep their precision.");
}

}  // namespace

std::string data_warnings_text(const data_read_result& result, int total_columns) {
  std::string text;
  const std::int32_t n = result.line_count;
  const data_notes& notes = result.notes;
  // With no lines read, fullest_line_fields says nothing about the columns, so no warning is
  // given.
  if (n > 0 && result.fullest_line_fields < total_columns) {
    text += too_few_columns(result, total_columns);
  }
  if (input_begins_as_utf16()) {
    text += warning(std::string(input_file_name()) +
                    " begins like text saved as UTF-16, which chansep does not read: its numbers "
                    "read as 0. Save it as ASCII (ANSI) or UTF-8 text and convert it again.");
  }
  if (notes.text_after_number.count > 0) {
    const std::int64_t count = notes.text_after_number.count;
    text += warning(fields_hold(count) + (count == 1 ? " text after its" : " text after their") +
                    " number, the first " + first_place(notes.text_after_number) +
                    "; only the number before the text was converted. Numbers must use a point "
                    "as the decimal mark and hold nothing else (no units, no clock times).");
  }
  if (notes.no_number.count > 0) {
    const std::int64_t count = notes.no_number.count;
    text +=
        warning(fields_hold(count) +
                (count == 1 ? " no number and was read as 0" : " no number and were read as 0") +
                ", the first " + first_place(notes.no_number) +
                (notes.no_number.on_first_data_line
                     ? ". It is on the first data line: is the number of header lines right?"
                     : "."));
  }
  // The coarse-times check runs only when no decreasing time was found, so a file gets at most one
  // of these two time warnings.
  const time_note& time = notes.time_not_increasing;
  if (time.found) {
    text += warning("the time does not increase on line " + render_integer(time.line) + ": " +
                    shown(time.time) + " after " + shown(time.before) +
                    ". The second column may not be the time; a file without an index column "
                    "starts with the time.");
  } else {
    text += coarse_times(n);
  }
  if (n > 0 && notes.every_line_has_more_fields) {
    // This is given as a Note, not a Warning, so batch_run's search for "Warning:  " does not
    // report it.
    text += "\n Note:  every data line holds more than the " + render_integer(total_columns) +
            " numbers asked for after its index (the fewest holds " +
            render_integer(static_cast<std::int64_t>(notes.fewest_fields)) +
            "); the ones after the first " + render_integer(total_columns) +
            " were not converted. \n";
  }
  return text;
}
