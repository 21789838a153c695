// The data warnings' texts, from what the input reader noted.
#include "input/data_warnings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "host/console.h"
#include "input/data_layout.h"
#include "input/data_notes.h"
#include "input/input_reader.h"
#include "input/sample_table.h"
#include "number/number_render.h"

namespace {

// A number as the warnings show it: "%14.7g" without its padding.
std::string shown(double value) {
  return render_unpadded(conversion::general_14_7, value);
}

// "1 field holds" or "12 fields hold".
std::string fields_hold(std::int64_t count) {
  return render_integer(count) + (count == 1 ? " field holds" : " fields hold");
}

// "\"0,914018\" on line 5", for the first field of a note.
std::string first_place(const field_note& note) {
  std::string text;
  if (note.first_text.empty()) {
    text = "an empty field";
  } else {
    text = std::string(1, '"').append(quotable_text(note.first_text)).append(1, '"');
  }
  return text + " on line " + render_integer(note.first_line);
}

std::string warning(const std::string& text) {
  return "\n Warning:  " + text + " \n";
}

// "1 channel" or "12 channels".
std::string channels(int count) {
  return render_integer(count) + (count == 1 ? " channel" : " channels");
}

// What the numbers asked for of each line are: "the time and 3 channels",
// or only the channels when the rate gives the times.
std::string numbers_asked(const data_read_result& result, const data_layout& layout) {
  std::string text = render_integer(result.fields_asked) + " numbers asked for";
  if (layout.index) text += " after its index";
  text += layout.rate > 0 ? " (" + channels(result.fields_asked) + ")"
                          : " (the time and " + channels(result.fields_asked - 1) + ")";
  return text;
}

// The delimiters a short line's bytes may suggest, in the order they are
// suggested.
constexpr char suggested_delimiters[] = {';', ',', '\t'};

// The option that reads `delimiter`'s fields, as a shell takes it.
std::string delimiter_option(char delimiter) {
  const std::string option = "--delimiter=" + std::string(names_of_delimiter(delimiter).option);
  return delimiter == ';' ? "\"" + option + "\"" : option;
}

bool short_lines_hold(const short_line_bytes& bytes, char byte) {
  return byte == ';' ? bytes.semicolon : byte == ',' ? bytes.comma : bytes.tab;
}

// Why lines may be short, with the option that would read them.
std::string short_line_hint(const data_read_result& result, const data_layout& layout) {
  const short_line_bytes& bytes = result.short_lines;
  const bool own_delimiter_seen =
      layout.delimiter != 0 && short_lines_hold(bytes, layout.delimiter);
  if (!own_delimiter_seen) {
    for (const char byte : suggested_delimiters) {
      if (byte == layout.delimiter || !short_lines_hold(bytes, byte)) continue;
      if (layout.delimiter == 0 && byte == '\t') continue;  // tabs already separate
      std::string hint = "Its fields look separated by " +
                         std::string(names_of_delimiter(byte).plural) + ": convert it with " +
                         delimiter_option(byte);
      if (byte == ';' && bytes.comma && !layout.decimal_comma) hint += " --decimal-comma";
      return hint + " to read them.";
    }
  }
  if (layout.index && bytes.first_field_fractional) {
    return "The first field looks like a time: a file without an index column needs "
           "--no-index.";
  }
  if (!layout.index) return "The file may hold fewer channels than answered.";
  return "The file may hold fewer channels than answered, or no index column (then convert it "
         "with --no-index).";
}

// No line holds all the numbers asked for.
std::string too_few_columns(const data_read_result& result, const data_layout& layout) {
  const int missing = result.fields_asked - result.fullest_line_fields;
  return warning("no data line holds the " + numbers_asked(result, layout) +
                 "; the fullest holds " + render_integer(result.fullest_line_fields) +
                 ", so the last " + render_integer(missing) +
                 " of them hold repeated or zero values. " + short_line_hint(result, layout));
}

// What a time that does not increase may mean in this layout.
std::string time_hint(const data_layout& layout) {
  if (layout.rate > 0) {
    return "The times come from --rate and are too close for single precision.";
  }
  if (layout.index) {
    return "The second column may not be the time; a file without an index column starts with "
           "the time (convert it with --no-index).";
  }
  return "The first column may not be the time: a file with an index column needs no "
         "--no-index, and one without times needs --rate=HZ.";
}

// The spacing of single-precision numbers at `magnitude`.
double float_spacing_at(float magnitude) {
  return static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity())) -
         static_cast<double>(magnitude);
}

// Increasing times whose single-precision steps are coarse for the interval:
// the largest time is the first or the last.
std::string coarse_times(const data_read_result& result, const data_layout& layout) {
  const std::int32_t line_count = result.line_count;
  if (line_count < 2) return {};
  const float first = result.first_time;
  const float last = result.last_time;
  const double interval =
      (static_cast<double>(last) - static_cast<double>(first)) / (line_count - 1);
  if (!(interval > 0) || !std::isfinite(interval)) return {};
  const float largest = std::fabs(first) > std::fabs(last) ? std::fabs(first) : std::fabs(last);
  const double spacing = float_spacing_at(largest);
  if (!(spacing > interval / 4)) return {};
  return warning("the times reach " + shown(largest) +
                 " s, where single precision keeps steps of " + shown(spacing) +
                 " s, more than a quarter of the mean sample interval of " + shown(interval) +
                 " s, so the times in the channel files are coarse. " +
                 (layout.relative_time
                      ? "Times counted from the start of the recording keep their precision."
                      : "Convert it with --relative-time to count the times from the first data "
                        "line, which keeps their precision."));
}

// Some data lines, not all, hold fewer fields than asked for.
std::string short_lines(const data_read_result& result, const data_layout& layout) {
  const short_line_note& note = result.notes.short_lines;
  const std::string first_line = render_integer(note.first_line);
  const std::string first_fields = render_integer(static_cast<std::int64_t>(note.first_fields));
  const std::string what = note.count == 1
                               ? "line " + first_line + " holds only " + first_fields + " of the " +
                                     numbers_asked(result, layout) + "; its"
                               : render_integer(note.count) + " data lines hold fewer than the " +
                                     numbers_asked(result, layout) + ", the first of them line " +
                                     first_line + ", which holds " + first_fields + "; their";
  return warning(what +
                 " missing channels repeat the line before (0 on the first line). Check for a "
                 "recording cut short or columns left empty.");
}

// The first and the last data line's times, as the warnings name them:
// "1000 on line 2 to 12000 on line 13".
std::string time_span(const data_read_result& result) {
  return shown(result.first_time) + " on line " + render_integer(result.first_data_line) + " to " +
         shown(result.last_time) + " on line " + render_integer(result.last_data_line);
}

// Times that step by more than a second on average, read as seconds: most
// likely milliseconds or microseconds. Only times from the lines' own time
// field count, and not clock stamps.
std::string slow_rate(const data_read_result& result, const data_layout& layout) {
  const std::int32_t n = result.line_count;
  if (n < 2 || layout.unit == time_unit::ns) return {};
  const double interval =
      (static_cast<double>(result.last_time) - static_cast<double>(result.first_time)) / (n - 1);
  if (!(interval > 1) || !std::isfinite(interval)) return {};
  const char* const hint =
      layout.unit == time_unit::ms
          ? "Times in microseconds need --time-unit=us, in nanoseconds --time-unit=ns."
      : layout.unit == time_unit::us
          ? "Times in nanoseconds need --time-unit=ns."
          : "Times in milliseconds need --time-unit=ms, in microseconds --time-unit=us.";
  return warning("the sample rate is below 1 sample per second: the times go from " +
                 time_span(result) + ". " + hint);
}

// The smallest time counted since a date (about three years in seconds):
// epoch seconds and milliseconds are far above it, recordings below.
constexpr float epoch_like_time = 1e8f;

// Whether the first time is as large as a stamp counted since a date.
bool epoch_like(const data_read_result& result) {
  return result.line_count > 0 && std::fabs(result.first_time) >= epoch_like_time;
}

// The first time is a stamp counted since a date, where single precision
// keeps steps of minutes or more.
std::string epoch_times(const data_read_result& result, const data_layout& layout) {
  const float first = std::fabs(result.first_time);
  return warning("the time on line " + render_integer(result.first_data_line) + " is " +
                 shown(result.first_time) +
                 " s, like a stamp counted since a date, where single precision keeps steps of " +
                 shown(float_spacing_at(first)) +
                 " s: convert it with --relative-time to count the times from the first data "
                 "line" +
                 (layout.unit == time_unit::unnamed
                      ? " (and --time-unit=ms if they are milliseconds)."
                      : "."));
}

// The least time, in the file's own numbers, and the least rate from which
// increasing times may be a spreadsheet's dates (days since 1899-12-30)
// read as seconds: today's dates are above 40,000 days, and steps of a
// second or less make a rate of 86,400 or more.
constexpr float date_like_time = 1e4f;
constexpr double date_like_rate = 1e6;

// Whether a time of `time` seconds may be a spreadsheet's date read as
// seconds: from 20,000 to 80,000 (1954 to 2119), in no unit named.
bool may_be_days(float time, const data_layout& layout) {
  const float magnitude = std::fabs(time);
  return (layout.unit == time_unit::unnamed || layout.unit == time_unit::s) && magnitude >= 20000 &&
         magnitude < 80000;
}

// A time that is not above the one before it.
std::string time_not_increasing(const time_note& time, const data_layout& layout) {
  if (time.increases_as_read && layout.rate <= 0) {
    return warning("the times increase as written, but single precision makes " + shown(time.time) +
                   " on line " + render_integer(time.line) + " follow " + shown(time.before) +
                   ": times this large lose their steps. Convert it with --relative-time to count "
                   "the times from the first data line" +
                   (may_be_days(time.time, layout)
                        ? " (and --time-unit=d if they are a spreadsheet's dates, in days)."
                        : "."));
  }
  return warning("the time does not increase on line " + render_integer(time.line) + ": " +
                 shown(time.time) + " after " + shown(time.before) + ". " + time_hint(layout));
}

// Times of 10,000 or more as written, read as seconds, that step so little
// that the rate is above 1 MHz: most likely days.
std::string days_as_seconds(const data_read_result& result, const data_layout& layout) {
  const std::int32_t n = result.line_count;
  if (n < 2 || (layout.unit != time_unit::unnamed && layout.unit != time_unit::s)) return {};
  const double written =
      layout.relative_time ? result.first_time_as_written : static_cast<double>(result.first_time);
  if (!(std::fabs(written) >= date_like_time)) return {};
  const double interval =
      (static_cast<double>(result.last_time) - static_cast<double>(result.first_time)) / (n - 1);
  if (!(interval > 0) || !(1 / interval > date_like_rate)) return {};
  return warning("the sample rate is above 1 MHz, from times that start at " + shown(written) +
                 " (" + time_span(result) +
                 "): they may be days, as spreadsheets count dates. Convert it with "
                 "--time-unit=d --relative-time to read them so.");
}

// The warnings about the time axis.
std::string time_warnings(const data_read_result& result, const data_layout& layout) {
  const data_notes& notes = result.notes;
  const bool from_time_field = layout.rate <= 0 && notes.clock_stamps.count == 0;
  // Lines that supplied no time at all are named by the column warning.
  const bool times_read = layout.rate > 0 || result.fullest_line_fields > 0;
  if (!times_read) return {};
  std::string text;
  const bool epoch = from_time_field && !layout.relative_time && epoch_like(result);
  if (epoch) text += epoch_times(result, layout);
  const time_note& time = notes.time_not_increasing;
  if (time.found) {
    // The epoch warning already says why such times lose their steps.
    if (!(epoch && time.increases_as_read)) text += time_not_increasing(time, layout);
  } else if (!epoch) {
    text += coarse_times(result, layout);
  }
  if (from_time_field) text += days_as_seconds(result, layout);
  if (from_time_field && !epoch && !time.found) text += slow_rate(result, layout);
  return text;
}

// The notes: what was read as it was meant, said so that it can be checked.
std::string data_notes_text(const data_read_result& result, const data_layout& layout) {
  const data_notes& notes = result.notes;
  std::string text;
  if (notes.clock_stamps.count > 0) {
    text += "\n Note:  the times were read as clock stamps, in seconds from \"" +
            quotable_text(notes.clock_stamps.first_text) + "\" on line " +
            render_integer(notes.clock_stamps.first_line) + ". \n";
  }
  if (result.line_count > 0 && notes.every_line_has_more_fields) {
    text += "\n Note:  every data line holds more than the " + render_integer(result.fields_asked) +
            " numbers asked for" + (layout.index ? " after its index" : "") +
            " (the fewest holds " + render_integer(static_cast<std::int64_t>(notes.fewest_fields)) +
            "); the ones after the first " + render_integer(result.fields_asked) +
            " were not converted. \n";
  }
  return text;
}

}  // namespace

data_warnings_result data_warnings(const data_read_result& result, const data_layout& layout,
                                   std::string_view input_name) {
  std::string text;
  const std::int32_t n = result.line_count;
  const data_notes& notes = result.notes;
  if (n > 0 && result.fullest_line_fields < result.fields_asked) {
    text += too_few_columns(result, layout);
  } else if (notes.short_lines.count > 0) {
    text += short_lines(result, layout);
  }
  if (result.utf16) {
    text += warning(std::string(input_name) +
                    " begins like text saved as UTF-16, which chansep does not read: its numbers "
                    "read as 0. Save it as ASCII (ANSI) or UTF-8 text and convert it again.");
  }
  if (notes.text_after_number.count > 0) {
    const std::int64_t count = notes.text_after_number.count;
    text += warning(fields_hold(count) + (count == 1 ? " text after its" : " text after their") +
                    " number, the first " + first_place(notes.text_after_number) +
                    "; only the number before the text was converted. " +
                    (layout.decimal_comma
                         ? "Numbers must use a comma as the decimal mark and hold nothing else "
                           "(no units, no clock times)."
                         : "Numbers must use a point as the decimal mark (for decimal commas, "
                           "convert it with --decimal-comma) and hold nothing else (no units, no "
                           "clock times)."));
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
  if (result.beyond_float > 0) {
    const std::int64_t count = result.beyond_float;
    text += warning(render_integer(count) + (count == 1 ? " number is" : " numbers are") +
                    " beyond single precision (above 3.4e38 in size), the first on data line " +
                    render_integer(result.first_beyond_float) + ", and written as inf or -inf.");
  }
  if (result.cut_line > 0) {
    text += warning("the last line, line " + render_integer(result.cut_line) + " (\"" +
                    result.cut_text +
                    "\"), holds fewer numbers than asked for and a time unlike the lines before: "
                    "it looks cut off as it was written, and was left out.");
  }
  if (result.preamble_lines > 0) {
    const std::int64_t first = result.first_data_line;
    text += warning(
        (result.preamble_lines == 1
             ? "the first data line, line " + render_integer(first) + ", holds"
             : "the first 2 data lines, from line " + render_integer(first) + ", hold") +
        " numbers far beyond the lines after them (one value in every channel, or a million "
        "times more): they may be header lines, such as a start time or a rate. Check the number "
        "of header lines.");
  }
  text += time_warnings(result, layout);
  const bool warned = !text.empty();
  return {text + data_notes_text(result, layout), warned};
}
