// The found layout's words and commands.
#include "finder/layout_report.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "host/name_field.h"
#include "host/platform.h"
#include "input/data_layout.h"
#include "number/number_render.h"

namespace {

// A count and its noun: "1 line", "2 lines".
std::string count_of(std::int64_t count, std::string_view noun) {
  // Adds "s" for every count but one, so 0 gives "0 lines" and 1 gives "1 line".
  return render_integer(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// A number without the padding of "%14.7g".
std::string shown(double value) {
  return render_unpadded(conversion::general_14_7, value);
}

// The time's words are empty here because column_list_text appends time_field_words for that role,
// which knows the unit and whether times count from the first line.
const char* role_words(column_role role) {
  switch (role) {
    case column_role::index:
      return "index, not converted";
    case column_role::time:
      return "";
    case column_role::channel:
      return "channel";
    case column_role::text:
      return "text: not every line holds a number, it would read as 0";
    case column_role::unused:
      return "numbers, not converted";
    case column_role::skipped:
      return "not read";
  }
  // Reached only for a value outside the enumerators, which then gets no words.
  return "";
}

// The columns of the first reading, one a line.
std::string column_list_text(const layout_finding& finding, const layout_reading& reading) {
  std::string text = "Columns:\n";
  int channel = 0;
  for (std::size_t j = 0; j < finding.columns.size(); ++j) {
    const column_finding& column = finding.columns[j];
    std::string line = render_integer(static_cast<std::int64_t>(j) + 1);
    // Right-aligns the column number to width 4, so column 7 shows as "   7"; numbers of four
    // digits or more get no padding.
    line.insert(0, line.size() < 4 ? 4 - line.size() : 0, ' ');
    line += "  ";
    const column_role role = reading.roles[j];
    // A date beside a clock stamp, in a column of its own, is not read: the
    // clock's days are counted where it starts again.
    const bool dates = column.dates > 0 && column.dates + column.empty_fields == finding.data_lines;
    if (role == column_role::index && dates && reading.clock_stamps) {
      line += "date, not read: a clock that starts again counts a day";
    } else {
      line += role_words(role);
    }
    // Channels are numbered from 1 in column order, counting only columns whose role is channel,
    // so skipped or text columns between them leave no gap.
    if (role == column_role::channel) line.append(" ").append(render_integer(++channel));
    if (role == column_role::time) line += time_field_words(reading);
    if (role == column_role::text && column.odd_line > 0) {
      line += " (line " + render_integer(column.odd_line) + ": \"" + column.odd_text + "\")";
    }
    if (!column.name.empty()) {
      // Pads the line to 34 characters so that names line up; a longer line is not cut, and the
      // name simply follows two spaces after it.
      if (line.size() < 34) line.resize(34, ' ');
      line.append("  \"").append(column.name).append("\"");
    }
    text += line + "\n";
  }
  // Fields past the described columns are counted on the first data line only and reported as one
  // total.
  if (finding.fields > static_cast<int>(finding.columns.size())) {
    text += "  and " +
            count_of(finding.fields - static_cast<int>(finding.columns.size()), "column") +
            " more, not converted\n";
  }
  return text;
}

// Where the reading's rate comes from, for the console.
std::string rate_text(const layout_finding& finding, const layout_reading& reading,
                      const reading_check& check) {
  // The order matters: an unknown rate comes first, then a rate from a header, and only then the
  // rate measured from the converted times.
  if (reading.rate_unknown) {
    return "not in the file: the lines hold no time, so put the sample rate for HZ in --rate=HZ";
  }
  if (reading.layout.rate > 0) {
    return shown(reading.layout.rate) + " samples/sec, from header line " +
           render_integer(finding.header_rate_line);
  }
  // check.rate comes from converting the sampled lines, so a file whose sample holds one data line
  // has no interval to measure.
  if (!check.rate.known) return "unknown: fewer than two data lines give an interval";
  return shown(check.rate.rate) + " samples/sec, from the times";
}

// Whether readings after the first take the first's whole-number times in
// another unit.
bool other_units(const file_layout& found) {
  // Callers reach this only when found.readings is not empty; layout_report_text returns earlier
  // when it is.
  const layout_reading& first = found.readings.front();
  for (std::size_t k = 1; k < found.readings.size(); ++k) {
    const layout_reading& other = found.readings[k];
    // Only readings added as the same whole-number times in another unit keep unit_guessed with a
    // different unit; a fallback counted in seconds has unit_guessed false, so it does not count
    // here.
    if (other.unit_guessed && other.layout.unit != first.layout.unit) return true;
  }
  return false;
}

}  // namespace

std::string time_field_words(const layout_reading& reading) {
  // Clock stamps carry no unit and no count from the first line, so no unit words follow.
  if (reading.clock_stamps) return "time as clock stamps";
  std::string text = "time in " + std::string(time_unit_words(reading.layout.unit));
  if (reading.layout.relative_time) text += ", counted from the first line's";
  return text;
}

std::string reading_summary(const layout_reading& reading) {
  // A reading with a rate, or one that needs --rate, reads no time field, because line numbers
  // give the times.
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

std::string layout_options_text(const layout_reading& reading) {
  std::string text;
  // Each option is quoted for the host's command line on its own, and the options are joined with
  // single spaces; none at all gives an empty text.
  for (const std::string& option : layout_options(reading.layout, reading.rate_unknown)) {
    if (!text.empty()) text += " ";
    text += host_command_argument(option);
  }
  return text;
}

std::string name_beyond_limits(std::string_view name) {
  std::string given = host_command_file(name);
  // host_command_file may wrap the name in quotes for the command line; the first and last
  // characters are dropped so that the count covers the name alone.
  if (given.size() >= 2 && given.front() == '"') given = given.substr(1, given.size() - 2);
  if (characters_in(given) > name_capacity) {
    return "the file's name as a run is given it is " +
           render_integer(static_cast<std::int64_t>(characters_in(given))) +
           " characters long, and a run takes at most " +
           render_integer(static_cast<std::int64_t>(name_capacity)) + ": move or rename it";
  }
  // The prefix is checked only once the name itself fits, so at most one limit is named.
  const std::string prefix = prefix_for_input(given);
  if (characters_in(prefix) > prefix_capacity) {
    return "the prefix of its outputs, " +
           render_integer(static_cast<std::int64_t>(characters_in(prefix))) +
           " characters, is longer than the " +
           render_integer(static_cast<std::int64_t>(prefix_capacity)) +
           " a run takes: move or rename it";
  }
  // Empty means both limits hold; conversion_command offers a command only then.
  return {};
}

std::string conversion_command(std::string_view name, const layout_finding& finding,
                               const layout_reading& reading) {
  const std::string beyond = name_beyond_limits(name);
  if (!beyond.empty()) return "No command: " + beyond + ".";
  // A reading in the plain layout names it, so that the run does not look
  // for a layout of its own.
  const std::string options = layout_options_text(reading);
  // The header line count comes from the finding, so every reading of one file is given the same
  // --header-lines.
  return host_program_command() + " --batch " + (options.empty() ? "--columns=2-" : options) +
         " --channels=" + render_integer(reading.channels) +
         " --header-lines=" + render_integer(finding.header_lines) + " " + host_command_file(name);
}

std::string layout_report_text(std::string_view name, const file_layout& found) {
  std::string text = "File: " + std::string(name) + "\n";
  // opened stays false only for a device name or a file that fails to open; a binary or UTF-16
  // file is opened and ends up at the "No layout found" line instead.
  if (!found.opened) return text + "Not read: " + found.problem + ".\n";
  const layout_finding& finding = found.finding;
  if (finding.lines_looked_at > 0) {
    text += "Looked at: " +
            (finding.whole_file ? "the whole file, " + count_of(finding.lines_looked_at, "line")
                                : "its first " + count_of(finding.lines_looked_at, "line")) +
            "\n";
  }
  const layout_reading* const used = reading_to_use(found);
  // reading_to_use gives null only when the finder found no layout, since a found layout always
  // has a first reading to fall back on.
  if (used == nullptr) return text + "No layout found: " + found.problem + ".\n";
  text += "Header: " + (finding.header_lines == 0 ? std::string("none")
                                                  : count_of(finding.header_lines, "line"));
  if (!finding.names_line.empty()) {
    // Header lines count the lines before the first data line, and line numbers count from 1, so
    // with 3 header lines a names line numbered 3 is the last of them.
    text += finding.names_line_number == finding.header_lines
                ? "; the last names the columns:\n  "
                : "; line " + render_integer(finding.names_line_number) + " names the columns:\n  ";
    text += finding.names_line;
  }
  text +=
      "\nLayout: " + field_syntax_words(used->layout.delimiter, used->layout.decimal_comma) + "\n";
  // A reading of the other syntax a file allows has columns of its own.
  if (used->layout.delimiter == finding.delimiter &&
      used->layout.decimal_comma == finding.decimal_comma &&
      used->roles.size() == finding.columns.size()) {
    text += column_list_text(finding, *used);
  }
  if (found.readings.empty()) {
    // With no clean reading, used is the finding's first reading, while found.warnings holds the
    // warnings of the first reading that warned, so the two can belong to different readings.
    const std::string options = layout_options_text(*used);
    return text + "Read so, as " + reading_summary(*used) +
           ", its lines draw warnings, so no command is offered:\n" + found.warnings +
           "\nCheck the lines named. The layout options of this reading: " +
           (options.empty() ? std::string("none") : options) +
           "; the answers: " + channel_count_text(used->channels) + ", " +
           count_of(finding.header_lines, "header line") + ".\n";
  }
  const layout_reading& first = found.readings.front();
  // checks runs parallel to readings, so check k belongs to reading k.
  text += "Sample rate: " + rate_text(finding, first, found.checks.front()) + "\n";
  if (first.unit_guessed) {
    text += "Times: whole numbers with no unit named, read as " +
            std::string(time_unit_words(first.layout.unit)) +
            (other_units(found) ? "; the readings below differ in the unit.\n"
             : first.layout.unit == time_unit::ms
                 ? "; for microseconds give --time-unit=us instead.\n"
                 : "; for milliseconds give --time-unit=ms instead.\n");
  }
  if (first.days_guessed) {
    text +=
        "Times: numbers of 20,000 to 80,000 that rise by a small fraction, read as a "
        "spreadsheet's dates in days (days since 1899-12-30); for seconds leave out "
        "--time-unit=d.\n";
  }
  // Several clean readings each get their own command, and the text returns before the
  // single-command ending below.
  if (found.readings.size() > 1) {
    text += count_of(static_cast<std::int64_t>(found.readings.size()), "reading") +
            ", which the file cannot tell apart (" + finding.ambiguity + "):\n";
    for (std::size_t k = 0; k < found.readings.size(); ++k) {
      const layout_reading& reading = found.readings[k];
      text += "Reading " + render_integer(static_cast<std::int64_t>(k) + 1) + ": " +
              reading_summary(reading) + "; " +
              field_syntax_words(reading.layout.delimiter, reading.layout.decimal_comma) +
              "; sample rate " + rate_text(finding, reading, found.checks[k]) +
              "; convert it with\n" + conversion_command(name, finding, reading) + "\n";
    }
    return text;
  }
  text += "To convert it unscaled, with the means kept, its outputs beside it (" +
          channel_count_text(first.channels) + ", " +
          count_of(finding.header_lines, "header line") + "):\n" +
          conversion_command(name, finding, first) + "\n";
  return text;
}

std::string auto_layout_text(std::string_view name, const file_layout& found) {
  // Without a layout, a run falls back to the plain reading of an index, the time and the
  // channels, which the text tells the user.
  const layout_reading* const used = reading_to_use(found);
  if (used == nullptr) {
    return "\n Layout: none found in " + std::string(name) + " (" + found.problem +
           "); its lines are read as an index, the time in seconds and the channels. \n";
  }
  const layout_finding& finding = found.finding;
  const layout_reading& reading = *used;
  std::string text = "\n Layout found in " + std::string(name) + ": " +
                     count_of(finding.header_lines, "header line") + "; " +
                     field_syntax_words(reading.layout.delimiter, reading.layout.decimal_comma) +
                     "; " + reading_summary(reading);
  // A rate is named only when a header gives it; rates measured from the times are not checked
  // here.
  if (reading.layout.rate > 0) {
    text += ", " + shown(reading.layout.rate) + " samples/sec from header line " +
            render_integer(finding.header_rate_line);
  }
  text += ". \n Answers it suggests: " + channel_count_text(reading.channels) + ", " +
          count_of(finding.header_lines, "header line") + ". \n";
  // More than one clean reading means the automatic run took the first, so the user is pointed to
  // --inspect.
  if (found.readings.size() > 1) {
    text += " Warning:  the file reads more than one way (" + finding.ambiguity +
            "); it is read as " + reading_summary(reading) + ". chansep --inspect shows both. \n";
  }
  return text;
}

std::string answers_against_layout_text(int channels, int found_channels, int header_lines,
                                        int found_header_lines) {
  std::string text;
  if (channels != found_channels) {
    text += render_integer(channels) + " channels were answered, the layout found has " +
            render_integer(found_channels);
  }
  if (header_lines != found_header_lines) {
    if (!text.empty()) text += "; ";
    text += render_integer(header_lines) + " header lines were answered, the layout found has " +
            render_integer(found_header_lines);
  }
  // Gives empty text when both answers match; otherwise the differences are joined with "; "
  // inside one warning line, as in "3 channels were answered, the layout found has 4".
  return text.empty() ? text : "\n Warning:  " + text + ": check the answers. \n";
}
