// chansep --inspect FILE on a file of each layout chansep reads: it names
// the layout, and the command it prints, run as printed, converts the file
// to the same channel files as the same data in the plain layout (an index,
// the time in seconds, blanks). Files it cannot read are refused with the
// reason; --layout=auto and a file named on the command line read with the
// layout found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// The command --inspect prints for `file` with layout `options` and the
// answers' counts, from its first option to the file: on Windows the
// program before it is chansep.exe's full path, and the file's full path
// after it ends with the name given.
std::string host_command(const std::string& file, const std::string& options, int channels,
                         int headers) {
  return "--batch " + (options.empty() ? std::string("--columns=2-") : options) +
         " --channels=" + std::to_string(channels) + " --header-lines=" + std::to_string(headers) +
         " " + (under_runner() ? "" : file);
}

// The program's word of a printed command: chansep, or chansep.exe's
// full path in quotes.
std::size_t program_end(const std::string& line) {
  if (line.starts_with("chansep ")) return 8;
  if (line.starts_with("\"") && line.find(".exe\" ") != std::string::npos) {
    return line.find(".exe\" ") + 6;
  }
  return std::string::npos;
}

// The lines of `text` that are commands.
std::vector<std::string> commands_in(const std::string& text) {
  std::vector<std::string> commands;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (program_end(line) != std::string::npos) commands.push_back(line);
  }
  return commands;
}

// A printed command without its program and, on Windows, its file's folder:
// as host_command words it.
std::string command_words(const std::string& command) {
  std::string words = command.substr(program_end(command));
  if (under_runner()) words = words.substr(0, words.find(' ', words.rfind("--header-lines=")) + 1);
  return words;
}

// Runs `command` as printed, with "HZ" made `rate`, in `dir`: through the
// shell on POSIX, with chansep the program under test; under a runner
// through Wine's cmd, from a batch file in `dir`.
run_result run_printed(const temp_dir& dir, std::string command, const std::string& rate) {
  if (const std::size_t hz = command.find("=HZ"); hz != std::string::npos) {
    command.replace(hz + 1, 2, rate);
  }
  if (under_runner()) {
    // As pasted into cmd opened in the recording's folder: chansep.exe by
    // its full path elsewhere, the file by its own.
    write_file(dir.file("printed.bat"), "@echo off\r\n" + command + "\r\n");
    const std::string console = dir.aside("printed_console");
    run_result r;
    // Wine's cmd now and then does not find the program it started a
    // moment before ("Can't recognize ... as an internal or external
    // command", status 9009, before chansep.exe runs: twice in about twenty
    // runs of this test under Wine): then the run is made once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int status = std::system(("cd '" + dir.path() + "' && WINEDEBUG=-all " +
                                      std::string(std::getenv("CHANSEP_RUNNER")) +
                                      " cmd /c printed.bat >'" + console + "' 2>&1 </dev/null")
                                         .c_str());
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      r.console = read_output(console);
      if (r.status == 0 || !contains(r.console, "Can't recognize")) break;
    }
    return r;
  }
  const std::string bin = dir.aside("bin");
  const std::string wrapper = bin + "/chansep";
  std::system(("mkdir -p '" + bin + "'").c_str());
  write_file(wrapper, "#!/bin/sh\nexec " + program_shell_command() + " \"$@\"\n");
  std::system(("chmod +x '" + wrapper + "'").c_str());
  const std::string console = dir.aside("printed_console");
  const int status = std::system(("cd '" + dir.path() + "' && PATH='" + bin + "':\"$PATH\" && { " +
                                  command + "; } >'" + console + "' 2>&1 </dev/null")
                                     .c_str());
  run_result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  r.console = read_output(console);
  return r;
}

// One reading --inspect must offer: its options, its answers' channel and
// header counts, and the plain file holding the same data.
struct expected_reading {
  std::string options;
  int channels;
  int headers;
  const char* legacy;  // in tests/data/layouts
  const char* rate;    // for HZ, when the file gives none
};

struct layout_case {
  const char* file;  // in tests/data/layouts
  std::vector<expected_reading> readings;
};

// The channel files `prefix`.1 to .channels of a run in `dir`.
std::vector<std::string> channel_files(const temp_dir& dir, const std::string& prefix,
                                       int channels) {
  std::vector<std::string> files;
  for (int k = 1; k <= channels; ++k) {
    files.push_back(read_file(dir.file(prefix + "." + std::to_string(k))));
  }
  return files;
}

TEST(layout_report, names_the_layout_and_its_command_converts_the_file_exactly) {
  const std::string semicolon = under_runner() ? "\"--delimiter=;\"" : "'--delimiter=;'";
  const std::string csv = "--no-index --delimiter=,";
  const layout_case cases[] = {
      {"blanks.txt", {{"", 3, 1, "blanks.legacy.txt", ""}}},
      {"commas.csv", {{"--delimiter=,", 3, 1, "commas.legacy.txt", ""}}},
      {"semicolons.csv", {{semicolon + " --decimal-comma", 3, 1, "semicolons.legacy.txt", ""}}},
      {"tabs_decimal_comma.txt", {{"--decimal-comma", 3, 0, "tabs_decimal_comma.legacy.txt", ""}}},
      {"decimal_comma.txt", {{"--decimal-comma", 3, 0, "decimal_comma.legacy.txt", ""}}},
      {"no_index.csv", {{csv, 3, 1, "no_index.legacy.txt", ""}}},
      {"delta_x.txt", {{"--no-index --rate=500", 3, 4, "delta_x.legacy.txt", ""}}},
      // An interval whose inverse has more than 7 digits: line i at i x 0.000977 s.
      {"interval.txt", {{"--no-index --interval=0.000977", 2, 4, "interval.legacy.txt", ""}}},
      // A column named Sample counts samples, however it rises; Time (s) is the time.
      {"sample_count.csv", {{"--delimiter=,", 2, 1, "sample_count.legacy.txt", ""}}},
      // Two preamble lines, the start time and the rate each repeated in
      // every column, before samples without times.
      {"wristband.csv", {{"--no-index --rate=32 --delimiter=,", 3, 2, "wristband.legacy.txt", ""}}},
      // A shock on the first line is data, not a preamble.
      {"shock_first.csv", {{csv, 3, 1, "shock_first.legacy.txt", ""}}},
      {"rate_in_header.txt", {{"--rate=500", 3, 1, "rate_in_header.legacy.txt", ""}}},
      {"milliseconds.csv", {{csv + " --time-unit=ms", 3, 1, "milliseconds.legacy.txt", ""}}},
      {"microseconds.csv",
       {{"--no-index " + semicolon + " --time-unit=us", 3, 1, "microseconds.legacy.txt", ""}}},
      {"epoch_ms.csv",
       {{csv + " --time-unit=ms --relative-time", 3, 0, "epoch_ms.legacy.txt", ""}}},
      {"epoch_s.txt", {{"--relative-time", 3, 0, "epoch_s.legacy.txt", ""}}},
      {"clock.csv", {{csv, 3, 1, "clock.legacy.txt", ""}}},
      {"dated_clock.csv", {{csv, 3, 1, "dated_clock.legacy.txt", ""}}},
      // Clock stamps with a colon before the fraction, as a phone app writes.
      {"colon_clock.csv", {{"--no-index " + semicolon, 3, 1, "colon_clock.legacy.txt", ""}}},
      // Words between the channels: not read, and every channel converted.
      {"text_column.csv", {{"--columns=1-2,4 --delimiter=,", 2, 1, "text_column.legacy.txt", ""}}},
      // An oscilloscope's settings beside its samples, the time in column 4.
      {"oscilloscope.csv", {{"--columns=4-5 --delimiter=,", 1, 0, "oscilloscope.legacy.txt", ""}}},
      // A rig's settings as names and values in the first lines' columns 1-2,
      // its sample interval among them, the waveforms in columns 3-4.
      {"shock_tube.csv",
       {{"--columns=3-4 --rate=1000000 --delimiter=,", 2, 3, "shock_tube.legacy.txt", ""}}},
      // A date and a clock in two columns, across midnight: the date not read.
      {"date_and_clock.csv",
       {{semicolon + " --decimal-comma", 2, 1, "date_and_clock.legacy.txt", ""}}},
      // Rows whose names an exporter left empty, under a line naming the rest.
      {"row_names_left_out.csv", {{"--delimiter=,", 2, 1, "row_names_left_out.legacy.txt", ""}}},
      // A logger's label between the time and the channels.
      {"label_column.csv",
       {{"--columns=1,3-5 --delimiter=,", 3, 1, "label_column.legacy.txt", ""}}},
      {"empty_fields.csv", {{csv, 3, 1, "empty_fields.legacy.txt", ""}}},
      {"trailing_comma.csv", {{csv, 2, 1, "trailing_comma.legacy.txt", ""}}},
      // A spreadsheet's dates and times, in days.
      {"activity_days.csv",
       {{csv + " --time-unit=d --relative-time", 3, 1, "activity_days.legacy.txt", ""}}},
      // Seconds from 25,000 at 10 kHz: not days, which would step by 8.64 s.
      {"seconds_from_25000.txt",
       {{"--no-index --relative-time", 2, 0, "seconds_from_25000.legacy.txt", ""}}},
      {"free_text_header.txt", {{"", 3, 3, "free_text_header.legacy.txt", ""}}},
      {"crlf.csv", {{"--delimiter=,", 3, 1, "crlf.legacy.txt", ""}}},
      {"bom.csv", {{csv, 3, 1, "bom.legacy.txt", ""}}},
      {"quoted.csv", {{csv, 3, 1, "quoted.legacy.txt", ""}}},
      {"labview.lvm", {{"--no-index", 3, 21, "labview.legacy.txt", ""}}},
      {"phone_app.csv", {{csv, 3, 1, "phone_app.legacy.txt", ""}}},
      {"sensor_logger.csv",
       {{csv + " --time-unit=ns --relative-time", 4, 1, "sensor_logger.legacy.txt", ""}}},
      // Whole numbers counting by one: milliseconds, or an index at a rate
      // the file does not give.
      {"index_or_ms.txt",
       {{"--no-index --time-unit=ms", 3, 0, "index_or_ms.ms.legacy.txt", ""},
        {"--rate=HZ", 3, 0, "index_or_ms.legacy.txt", "500"}}},
      // Whole numbers stepping by a million: microseconds at 1 Hz, or
      // nanoseconds at 1 kHz (milliseconds would step by 1000 s).
      {"ns_times.txt",
       {{"--no-index --time-unit=us", 2, 0, "ns_times.us.legacy.txt", ""},
        {"--no-index --time-unit=ns", 2, 0, "ns_times.ns.legacy.txt", ""}}},
      // "0,5": two fields, or one number with a decimal comma.
      {"comma_or_decimal.csv",
       {{"--no-index --delimiter=, --time-unit=ms", 1, 0, "comma_or_decimal.ms.legacy.txt", ""},
        {"--rate=HZ --delimiter=,", 1, 0, "comma_or_decimal.index.legacy.txt", "1000"},
        {"--no-index --rate=HZ --decimal-comma", 1, 0, "comma_or_decimal.decimal.legacy.txt",
         "1000"}}},
  };
  for (const layout_case& t : cases) {
    SCOPED_TRACE(t.file);
    temp_dir dir;
    const std::string file = t.file;
    write_file(dir.file(file), fixture("layouts/" + file));
    const run_result reported = run_chansep(dir, "", {"--inspect", file});
    ASSERT_EQ(reported.status, 0) << reported.console;
    const std::string prefix = file.substr(0, file.rfind('.'));
    std::vector<std::string> expected;
    for (const expected_reading& reading : t.readings) {
      expected.push_back(host_command(file, reading.options, reading.channels, reading.headers));
    }
    const std::vector<std::string> commands = commands_in(reported.console);
    std::vector<std::string> words;
    for (const std::string& command : commands) words.push_back(command_words(command));
    ASSERT_EQ(words, expected) << reported.console;
    if (under_runner()) {
      for (const std::string& command : commands) {
        EXPECT_TRUE(command.ends_with("\\" + file)) << command;
      }
    }
    EXPECT_TRUE(ends_with(reported.console, commands.back() + "\n"));
    if (t.readings.size() > 1) {
      EXPECT_TRUE(contains(reported.console, " readings, which the file cannot tell apart"));
    }
    for (std::size_t k = 0; k < commands.size(); ++k) {
      const expected_reading& reading = t.readings[k];
      SCOPED_TRACE(commands[k]);
      const run_result converted = run_printed(dir, commands[k], reading.rate);
      EXPECT_EQ(converted.status, 0) << converted.console;
      EXPECT_FALSE(contains(converted.console, "Warning"));
      const std::string legacy = reading.legacy;
      write_file(dir.file(legacy), fixture("layouts/" + legacy));
      const run_result plain =
          run_chansep(dir, legacy + " plain " + std::to_string(reading.channels) + " 2 2 0\n");
      ASSERT_EQ(plain.status, 0) << plain.console;
      EXPECT_EQ(channel_files(dir, prefix, reading.channels),
                channel_files(dir, "plain", reading.channels));
    }
  }
}

// A random recording in one of the layouts the finder reads, and the same
// values in the plain layout, from which a run gives the bytes the printed
// command must give: the independent reading of this test.
struct random_recording {
  std::string text;   // as a recorder wrote it
  std::string plain;  // index, time in seconds, channels, blanks between
  int channels = 0;
  bool cut = false;     // the last line cut in its time, as a recorder stopped: left out
  bool ragged = false;  // a line inside lacks its last channel: repeats the line before's
};

random_recording random_file(std::mt19937_64& rng) {
  const char delimiters[] = {' ', ',', ';', '\t'};
  const char separator = delimiters[rng() % 4];
  const bool comma = separator != ',' && rng() % 3 == 0;
  // The time: seconds, named milliseconds, clock stamps, a header's rate,
  // a wristband's preamble (its start time and its rate repeated in every
  // field, no names), which takes no index, or a spreadsheet's dates.
  const int time = static_cast<int>(rng() % 6);
  const bool preamble = time == 4;
  const bool index = !preamble && rng() % 2 == 0;
  // A label between the time and the channels, which --columns leaves out.
  const bool label = time <= 2 && rng() % 4 == 0;
  random_recording r;
  // One number a line with a decimal comma reads two ways, which the
  // finder rightly names: two channels at least then.
  const bool one_field_reads_two_ways = comma && !index && time >= 3;
  r.channels = (preamble || one_field_reads_two_ways ? 2 : 1) + static_cast<int>(rng() % 6);
  const int free_lines = preamble ? 0 : static_cast<int>(rng() % 3);
  for (int k = 0; k < free_lines; ++k) r.text += "Bench rig, run 7\n";
  if (time == 3) r.text += "Sample rate: 250 Hz\n";
  const auto line_of = [separator](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      text += (k > 0 ? std::string(1, separator) : "") + fields[k];
    }
    return text + "\n";
  };
  if (preamble) {
    r.text += line_of(std::vector<std::string>(static_cast<std::size_t>(r.channels), "1640995200"));
    r.text += line_of(std::vector<std::string>(static_cast<std::size_t>(r.channels), "250"));
  } else {
    std::vector<std::string> names;
    if (index) names.emplace_back("Index");
    if (time == 0 || time == 2 || time == 5) names.emplace_back("t");
    if (time == 1) names.emplace_back("time_ms");
    if (label) names.emplace_back("label");
    for (int k = 1; k <= r.channels; ++k) names.push_back("ch" + std::to_string(k));
    r.text += line_of(names);
  }
  const int lines = 10 + static_cast<int>(rng() % 60);
  r.cut = time != 3 && time != 4 && rng() % 5 == 0;
  r.ragged = r.channels >= 2 && rng() % 5 == 0;
  const int ragged_line = r.ragged ? 3 + static_cast<int>(rng() % 5) : -1;
  std::string last_value;
  char buffer[64];
  for (int p = 0; p < lines; ++p) {
    std::vector<std::string> fields;
    std::string plain = std::to_string(p + 1);
    if (index) fields.push_back(std::to_string(p + 1));
    if (time == 0) {
      std::snprintf(buffer, sizeof buffer, "%.3f", p * 0.002);
      plain += std::string(" ") + buffer;
      if (comma) buffer[1] = ',';
      fields.emplace_back(buffer);
    } else {
      // As a run makes them: milliseconds divided by 1000, stamps' nanoseconds
      // since the first divided by 1e9, days from the first (steps of 2^-17
      // day, exact in both bases) times 86,400, or line i at i / 250.
      const double seconds = time == 1   ? static_cast<double>(p * 4) / 1e3
                             : time == 2 ? static_cast<double>(std::int64_t{p} * 10000000) / 1e9
                             : time == 5 ? static_cast<double>(p) / 131072 * 86400
                                         : static_cast<double>(p) * 1 / 250;
      if (time == 1) fields.push_back(std::to_string(p * 4));
      if (time == 5) {
        std::snprintf(buffer, sizeof buffer, "45292.%017lld",
                      static_cast<long long>(50000000000000000 + std::int64_t{p} * 762939453125));
        std::string day = buffer;
        if (comma) day[day.find('.')] = ',';
        fields.push_back(day);
      }
      if (time == 2) {
        std::snprintf(buffer, sizeof buffer, "10:58:%02d.%03d", p / 100, p % 100 * 10);
        fields.emplace_back(buffer);
      }
      std::snprintf(buffer, sizeof buffer, " %.9g",
                    static_cast<double>(static_cast<float>(seconds)));
      plain += buffer;
    }
    if (label) fields.emplace_back("S1:");
    for (int k = 0; k < r.channels; ++k) {
      std::snprintf(buffer, sizeof buffer, "%.3f",
                    static_cast<double>(static_cast<int>(rng() % 20001) - 10000) / 1000);
      std::string value = buffer;
      if (p == ragged_line && k == r.channels - 1) {
        plain += " " + last_value;  // as the run fills it
        continue;
      }
      if (k == r.channels - 1) last_value = value;
      plain += " " + value;
      if (comma) value[value.find('.')] = ',';
      fields.push_back(value);
    }
    r.text += line_of(fields);
    r.plain += plain + "\n";
  }
  if (r.cut) {
    // The index, and the time's first character: no time a run can take.
    std::vector<std::string> fields;
    if (index) fields.push_back(std::to_string(lines + 1));
    fields.emplace_back(time == 2 ? "1" : time == 5 ? "4" : "0");
    r.text += line_of(fields);
    r.text.pop_back();  // no line end
  }
  return r;
}

// Random recordings of every layout: the command --inspect prints, run as
// printed, gives the bytes of the same values in the plain layout.
TEST(layout_report, random_recordings_convert_as_their_values_in_the_plain_layout) {
  std::mt19937_64 rng(777);
  // Under Wine each run takes a second: a few there, the many natively.
  const int trials = under_runner() ? 6 : 300;
  for (int trial = 0; trial < trials; ++trial) {
    const random_recording r = random_file(rng);
    SCOPED_TRACE(r.text.substr(0, 300));
    temp_dir dir;
    write_file(dir.file("rec.txt"), r.text);
    const run_result reported = run_chansep(dir, "", {"--inspect", "rec.txt"});
    const std::vector<std::string> commands = commands_in(reported.console);
    // A ragged line may leave the finder without a clean reading: then no
    // command, and the line named.
    if (r.ragged && commands.empty()) {
      EXPECT_EQ(reported.status, 1);
      EXPECT_TRUE(contains(reported.console, "Warning")) << reported.console;
      continue;
    }
    ASSERT_EQ(reported.status, 0) << reported.console;
    ASSERT_EQ(commands.size(), 1u) << reported.console;
    const run_result converted = run_printed(dir, commands[0], "");
    // A warned run ends with status 3; a cut last line is named.
    ASSERT_EQ(converted.status, r.cut || r.ragged ? 3 : 0) << converted.console;
    EXPECT_EQ(contains(converted.console, "cut off as it was written"), r.cut) << converted.console;
    write_file(dir.file("plain.txt"), r.plain);
    const run_result plain =
        run_chansep(dir, "plain.txt plain " + std::to_string(r.channels) + " 2 2 0\n");
    ASSERT_EQ(plain.status, 0) << plain.console;
    EXPECT_EQ(channel_files(dir, "rec", r.channels), channel_files(dir, "plain", r.channels))
        << commands[0];
  }
}

// The report's list of columns, from "Columns:" to the line after it.
std::string columns_in(const std::string& report) {
  const std::size_t start = report.find("Columns:\n");
  if (start == std::string::npos) return {};
  const std::size_t end = report.find("\nSample rate:", start);
  return report.substr(start, end == std::string::npos ? end : end + 1 - start);
}

TEST(layout_report, lists_each_column_with_its_role_and_name) {
  struct columns_case {
    const char* file;  // in tests/data/layouts
    const char* columns;
  };
  const columns_case cases[] = {
      {"commas.csv",
       "Columns:\n"
       "   1  index, not converted          \"idx\"\n"
       "   2  time in seconds               \"time\"\n"
       "   3  channel 1                     \"x\"\n"
       "   4  channel 2                     \"y\"\n"
       "   5  channel 3                     \"z\"\n"},
      // A delimiter that ends each line starts no column.
      {"trailing_comma.csv",
       "Columns:\n"
       "   1  time in seconds               \"time\"\n"
       "   2  channel 1                     \"x\"\n"
       "   3  channel 2                     \"y\"\n"},
      {"text_column.csv",
       "Columns:\n"
       "   1  time in seconds               \"time\"\n"
       "   2  channel 1                     \"x\"\n"
       "   3  not read                      \"status\"\n"
       "   4  channel 2                     \"y\"\n"},
      {"text_after.csv",
       "Columns:\n"
       "   1  time in seconds               \"time\"\n"
       "   2  channel 1                     \"x\"\n"
       "   3  channel 2                     \"y\"\n"
       "   4  text: not every line holds a number, it would read as 0 (line 2: \"ok\")  "
       "\"note\"\n"},
      // Names on the first line, the settings' lines shorter.
      {"shock_tube.csv",
       "Columns:\n"
       "   1  not read                      \"Setting\"\n"
       "   2  not read                      \"Value\"\n"
       "   3  channel 1                     \"Pressure 1 (V)\"\n"
       "   4  channel 2                     \"Pressure 2 (V)\"\n"},
      {"date_and_clock.csv",
       "Columns:\n"
       "   1  date, not read: a clock that starts again counts a day  \"Date\"\n"
       "   2  time as clock stamps          \"Time\"\n"
       "   3  channel 1                     \"X\"\n"
       "   4  channel 2                     \"Y\"\n"},
      // Names for the columns after the empty ones every line starts with.
      {"row_names_left_out.csv",
       "Columns:\n"
       "   1  index, not converted\n"
       "   2  time in seconds               \"time\"\n"
       "   3  channel 1                     \"x\"\n"
       "   4  channel 2                     \"y\"\n"},
  };
  for (const columns_case& t : cases) {
    SCOPED_TRACE(t.file);
    temp_dir dir;
    write_file(dir.file(t.file), fixture(std::string("layouts/") + t.file));
    const run_result reported = run_chansep(dir, "", {"--inspect", t.file});
    EXPECT_EQ(columns_in(reported.console), t.columns) << reported.console;
  }
}

// A watch export cut in the middle of its last stamp: the command is
// offered, and its run leaves that line out, saying so.
TEST(layout_report, a_last_line_cut_as_written_is_left_out_and_named) {
  temp_dir dir;
  write_file(dir.file("watch_cut.csv"), fixture("layouts/watch_cut.csv"));
  const run_result reported = run_chansep(dir, "", {"--inspect", "watch_cut.csv"});
  ASSERT_EQ(reported.status, 0) << reported.console;
  const std::vector<std::string> commands = commands_in(reported.console);
  ASSERT_EQ(commands.size(), 1u) << reported.console;
  const run_result converted = run_printed(dir, commands[0], "");
  EXPECT_EQ(converted.status, 3) << converted.console;
  EXPECT_TRUE(contains(converted.console,
                       "\n n=300 lines read.\n\n Warning:  the last line, line 302 (\"1970-01-03 "
                       "10:5\"), holds fewer numbers than asked for and a time unlike the lines "
                       "before: it looks cut off as it was written, and was left out. \n"));
  EXPECT_TRUE(contains(converted.console, " sample rate =            100 samples/sec"));
  write_file(dir.file("plain.txt"), fixture("layouts/watch_cut.legacy.txt"));
  ASSERT_EQ(run_chansep(dir, "plain.txt plain 2 2 2 0\n").status, 0);
  EXPECT_EQ(channel_files(dir, "watch_cut", 2), channel_files(dir, "plain", 2));
}

TEST(layout_report, refuses_files_without_a_layout_naming_why) {
  struct refusal_case {
    const char* what;
    std::string content;  // nullptr-like "-": no file at all
    std::string reason;
  };
  const refusal_case cases[] = {
      {"no file", "-", "Not read: cannot open file in.txt: "},
      {"a folder", "/", "Not read: cannot open file in.txt: "},
      {"an empty file", "", "No layout found: the file is empty."},
      {"words only", "hello world\nthis is no recording\n",
       "No layout found: no line holds two numbers"},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0 1 2 3\n1 2 3\n",
                   23),
       "No layout found: it holds zero bytes, as binary files do: it is no text file."},
      {"UTF-16 text without a byte-order mark",
       std::string("1\0 \0"
                   "0\0.\0"
                   "5\0\n\0",
                   12),
       "No layout found: it looks like UTF-16 text without a byte-order mark, which chansep "
       "cannot tell from binary"},
      {"a header and no data", "time,x,y\n", "No layout found: no line holds two numbers"},
      // A run takes one byte-order mark off; a second is text on line 1.
      {"two byte-order marks",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "0.000 0.5 1.5\n0.001 0.6 1.6\n0.002 0.7 1.7\n0.003 0.8 1.8\n",
       "No layout found: it begins with two UTF-8 byte-order marks, and a run reads the second as "
       "text in the first field: remove one."},
      {"line ends of a carriage return alone", "1 0 0.5\r2 0.1 0.6\r3 0.2 0.7\r",
       "No layout found: its lines end in a carriage return alone (old Mac text)"},
      {"a column of text after the time, and none of numbers",
       "1 0.0 a\n2 0.1 b\n3 0.2 c\n4 0.3 d\n",
       "No layout found: no column after the index and the time holds a number on every data "
       "line (column 3 on line 1: \"a\")."},
      // An empty field changes no column's role: the run would warn of it.
      {"an empty channel field", "t,x,y\n0.000,1,2\n0.002,,2\n0.004,1,2\n0.006,1,2\n0.008,1,2\n",
       "Read so, as the time in seconds and 2 channels, its lines draw warnings, so no command is "
       "offered:\n\n Warning:  1 field holds no number and was read as 0, the first an empty "
       "field on line 3."},
      {"an empty first field", "t,x,y\n,1,2\n0.002,1,2\n0.004,1,2\n0.006,1,2\n0.008,1,2\n",
       "Read so, as the time in seconds and 2 channels, its lines draw warnings, so no command is "
       "offered:"},
      // A fault in the time on one line: no index to skip, so no reading
      // whose time would come from the first channel.
      {"a fault in the time field",
       "0.000 0.5 1.5\n0.0o1 0.6 1.6\n0.002 0.7 1.7\n0.003 0.8 1.8\n"
       "0.004 0.9 1.9\n0.005 1.0 2.0\n",
       "Read so, as the time in seconds and 2 channels, its lines draw warnings, so no command is "
       "offered:"},
      // A short line near the top is a data line the run warns about, not
      // the end of a header.
      {"a short line near the top",
       "1 0.000 0.5 1.5\n2 0.001 0.6 1.6\n3 0.002 0.7\n4 0.003 0.8 1.8\n5 0.004 0.9 1.9\n"
       "6 0.005 1.0 2.0\n7 0.006 1.1 2.1\n8 0.007 1.2 2.2\n",
       "Header: none\n"},
      {"a last line cut short", "1 0.000 0.5 1.5\n2 0.001 0.6 1.6\n3 0.002\n",
       "Read so, as an index, the time in seconds and 2 channels, its lines draw warnings, so no "
       "command is offered:\n\n Warning:  line 3 holds only 1 of the 3 numbers asked for"},
  };
  for (const refusal_case& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    if (t.content == "/") {
      std::system(("mkdir '" + dir.file("in.txt") + "'").c_str());
    } else if (t.content != "-") {
      write_file(dir.file("in.txt"), t.content);
    }
    const run_result r = run_chansep(dir, "", {"--inspect", "in.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.console, "File: in.txt\n"));
    EXPECT_TRUE(contains(r.console, t.reason));
    EXPECT_TRUE(commands_in(r.console).empty()) << r.console;
    EXPECT_EQ(count_files(dir.path()), t.content == "-" ? 0 : 1);  // nothing written
  }
}

// An endless recording: --inspect reads a bounded start and returns.
TEST(layout_report, reads_only_the_start_of_an_endless_file) {
  if (under_runner()) GTEST_SKIP() << "a pipe as the input file is a POSIX test";
  temp_dir dir;
  const std::string console = dir.aside("console");
  const std::string command =
      "awk 'BEGIN { for (i = 0; ; i++) printf \"%d %.4f 0.5 0.25\\n\", i, i / 1000 }' | " +
      program_shell_command() + " --inspect /dev/stdin >'" + console + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = read_file(console);
  EXPECT_TRUE(contains(text, "Looked at: its first 4000 lines\n"));
  EXPECT_TRUE(contains(text, "Sample rate: 1000 samples/sec, from the times\n"));
}

// A file named on the command line, or --layout=auto, reads with the layout
// found; the console says what was found and warns when the answers differ.
TEST(layout_auto, converts_with_the_layout_found) {
  struct auto_case {
    const char* what;
    std::vector<std::string> arguments;
    std::string answers;
    int status;
    std::string console;  // a part of the console
  };
  const std::string found =
      "\n Layout found in semicolons.csv: 1 header line; fields separated by semicolons and "
      "decimal commas; an index, the time in seconds and 3 channels. \n Answers it suggests: 3 "
      "channels, 1 header line. \n";
  const auto_case cases[] = {
      {"a file on the command line, the layout shown before the first question",
       {"semicolons.csv"},
       "out 3 2 2 1\n",
       0,
       found + "\n\n The input file must be an ASCII text file. "},
      {"--layout=auto, the layout shown once the file is named",
       {"--layout=auto"},
       "semicolons.csv out 3 2 2 1\n",
       0,
       "\n Enter input filename:\n" + found + " File: semicolons.csv opened. \n"},
      {"the layout line of the reading",
       {"--layout=auto"},
       "semicolons.csv out 3 2 2 1\n",
       0,
       " Reading: the layout found: fields separated by semicolons; decimal commas \n"},
  };
  for (const auto_case& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("semicolons.csv"), fixture("layouts/semicolons.csv"));
    write_file(dir.file("plain.txt"), fixture("layouts/semicolons.legacy.txt"));
    const run_result r = run_chansep(dir, t.answers, t.arguments);
    EXPECT_EQ(r.status, t.status) << r.console;
    EXPECT_TRUE(contains(r.console, t.console));
    ASSERT_EQ(run_chansep(dir, "plain.txt plain 3 2 2 0\n").status, 0);
    EXPECT_EQ(channel_files(dir, "out", 3), channel_files(dir, "plain", 3));
  }
}

TEST(layout_auto, warns_where_the_file_or_the_answers_leave_doubt) {
  struct doubt_case {
    const char* what;
    const char* file;  // in tests/data/layouts, copied as in.txt
    std::vector<std::string> arguments;
    std::string answers;
    int status;
    std::string console;
  };
  const doubt_case cases[] = {
      {"answers other than the layout's",
       "commas.csv",
       {"--layout=auto"},
       "in.txt out 2 2 2 0\n",
       3,
       "\n Warning:  2 channels were answered, the layout found has 3; 0 header lines were "
       "answered, the layout found has 1: check the answers. \n"},
      {"a file that reads two ways",
       "index_or_ms.txt",
       {"in.txt"},
       "out 3 2 2 0\n",
       3,
       " Warning:  the file reads more than one way (column 1 counts up by one: an index, or the "
       "time in milliseconds); it is read as the time in milliseconds and 3 channels. chansep "
       "--inspect shows both. \n"},
      {"no times and no rate",
       "one_column.txt",
       {"in.txt"},
       "out 1 2 2 0\n",
       1,
       "\n\n Error:  in.txt holds no times and does not give its rate: give the rate with "
       "--rate=HZ and the layout options that chansep --inspect prints \n"},
      {"no layout found",
       "words.txt",
       {"in.txt"},
       "out 1 2 2 0\n",
       3,
       "\n Layout: none found in in.txt (no line holds two numbers in a layout chansep reads "
       "(fields separated by blanks, commas, semicolons or tabs)); its lines are read as an "
       "index, the time in seconds and the channels. \n"},
  };
  for (const doubt_case& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), fixture(std::string("layouts/") + t.file));
    const run_result r = run_chansep(dir, t.answers, t.arguments);
    EXPECT_EQ(r.status, t.status) << r.console;
    EXPECT_TRUE(contains(r.console, t.console));
  }
}

// A recording of `lines` lines in the CSV layout of semicolons.csv: more
// lines than the finder looks at, and more bytes than one read.
std::string long_semicolon_file(int lines) {
  std::string text = "idx;t;x;y;z\n";
  char line[96];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "%d;%d,%03d;0,%03d;-0,%03d;%d,5\n", i + 1, i / 1000, i % 1000,
                  i % 997, i % 991, i % 7);
    text += line;
  }
  return text;
}

// A pipe or a FIFO can be read only once: the start the finder looked at
// stays for the run, and every line is converted, as from a file.
TEST(layout_auto, a_pipe_or_a_fifo_as_the_file_converts_every_line) {
  if (under_runner()) GTEST_SKIP() << "pipes and FIFOs as the input file are a POSIX test";
  temp_dir dir;
  write_file(dir.file("long.csv"), long_semicolon_file(30000));
  ASSERT_EQ(run_chansep(dir, "out 3 2 2 1\n", {"long.csv"}).status, 0);
  const std::vector<std::string> expected = channel_files(dir, "out", 3);
  ASSERT_EQ(expected[0].size(), std::size_t{30000} * 30);
  struct pipe_case {
    const char* what;
    std::string command;  // run in the folder, with the answers on standard input
  };
  const std::string chansep = program_shell_command() + " --no-wait ";
  const pipe_case cases[] = {
      {"a FIFO", "mkfifo fifo && { cat long.csv > fifo & } && " + chansep + "fifo"},
      {"a pipe from the shell", "exec bash -c '" + chansep + "<(cat long.csv)'"},
      {"a FIFO with --layout=auto and the name answered",
       "mkfifo fifo && { cat long.csv > fifo & } && " + chansep + "--layout=auto"},
  };
  for (const pipe_case& t : cases) {
    SCOPED_TRACE(t.what);
    std::remove(dir.file("fifo").c_str());
    for (int k = 1; k <= 3; ++k) std::remove(dir.file("piped." + std::to_string(k)).c_str());
    const bool named = std::string(t.what).find("answered") != std::string::npos;
    // An absolute prefix: beside /dev/fd/63 no file can be made.
    write_file(dir.aside("answers"),
               std::string(named ? "fifo " : "") + dir.file("piped") + " 3 2 2 1\n");
    const std::string console = dir.aside("console");
    const int status = std::system(("cd '" + dir.path() + "' && timeout 60 sh -c \"" + t.command +
                                    "\" <'" + dir.aside("answers") + "' >'" + console + "' 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(console);
    EXPECT_TRUE(contains(read_file(console), "\n n=30000 lines read.\n"));
    const std::vector<std::string> piped = channel_files(dir, "piped", 3);
    for (std::size_t k = 0; k < piped.size(); ++k) {
      EXPECT_TRUE(piped[k] == expected[k]) << "channel " << k + 1 << " differs";
    }
  }
}

TEST(layout_auto, refuses_layout_options_beside_it) {
  struct refused_case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const refused_case cases[] = {
      {{"--layout=auto", "--no-index"},
       "chansep: --layout=auto cannot be combined with --no-index: it finds the layout in the "
       "file (see chansep --help)\n"},
      {{"--inspect", "in.txt", "--delimiter=,"},
       "chansep: --inspect cannot be combined with --delimiter: it finds the layout in the file "
       "(see chansep --help)\n"},
      {{"--inspect"},
       "chansep: --inspect needs a file: chansep --inspect FILE (see chansep --help)\n"},
      {{"--inspect", "in.txt", "--layout=auto"},
       "chansep: --inspect cannot be combined with --layout=auto: it finds the layout itself (see "
       "chansep --help)\n"},
      {{"--layout=manual"},
       "chansep: --layout=manual: the layout must be auto (see chansep --help)\n"},
  };
  for (const refused_case& t : cases) {
    SCOPED_TRACE(t.error);
    temp_dir dir;
    const run_result r = run_chansep(dir, "", t.arguments);
    EXPECT_EQ(r.status, 1);
    if (!under_runner()) {
      EXPECT_EQ(r.errors, t.error);
    }
    EXPECT_EQ(r.console, "");
  }
}

}  // namespace

namespace {

// A name a run would refuse gets no command, but the reason and status 1;
// one at the limits still gets its command.
TEST(layout_report, offers_no_command_for_a_name_past_a_runs_limits) {
  if (under_runner()) GTEST_SKIP() << "Windows paths of this length do not open at all";
  struct limit_case {
    std::string folder;  // two levels of it
    const char* file;
    const char* says;  // "" for a command
  };
  const limit_case cases[] = {
      {std::string(150, 'd'), "run.csv",
       "No command: the file's name as a run is given it is 309 characters long, and a run "
       "takes at most 259: move or rename it.\n"},
      {std::string(126, 'e'), "abc.c",
       "No command: the prefix of its outputs, 257 characters, is longer than the 255 a run "
       "takes: move or rename it.\n"},
      {std::string(125, 'e'), "ab.csv", ""},
  };
  for (const limit_case& t : cases) {
    const std::string name = t.folder + "/" + t.folder + "/" + t.file;
    SCOPED_TRACE(name.size());
    temp_dir dir;
    std::filesystem::create_directories(dir.file(t.folder + "/" + t.folder));
    write_file(dir.file(name), fixture("layouts/commas.csv"));
    const run_result r = run_chansep(dir, "", {"--inspect", name});
    if (std::string(t.says).empty()) {
      EXPECT_EQ(r.status, 0) << r.console;
      EXPECT_EQ(commands_in(r.console).size(), 1u);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(ends_with(r.console, t.says));
      EXPECT_TRUE(commands_in(r.console).empty());
    }
  }
}

}  // namespace

namespace {

// A file that is no text a run reads (UTF-16 without its mark, binary)
// stops a run that finds its layout, instead of converting zeros.
TEST(layout_auto, stops_on_a_file_that_is_no_text) {
  const std::string utf16_without_mark("1\0 \0000\0 \0005\0\n\0002\0 \0001\0 \0006\0\n\0", 24);
  const run_on run(utf16_without_mark, "out 1 2 2 0\n", {"--no-wait", "in.txt"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(contains(run.result.console,
                       "Error:  in.txt is no text chansep reads: it looks like UTF-16 text "
                       "without a byte-order mark"));
  EXPECT_FALSE(file_exists(run.dir.file("out.1")));
}

}  // namespace

namespace {

// A column empty on most data lines, or on a quarter of them and at least 8
// all at the end, holds settings or nothing; fewer empty fields are a
// channel's, which a run warns about.
TEST(layout_report, columns_mostly_empty_are_no_channel) {
  struct empty_case {
    const char* what;
    int lines;
    int empty_at_end;  // y empty on the last so many lines
    int empty_every;   // and on every such line before them (0: none)
    const char* y_role;
  };
  const empty_case cases[] = {
      {"8 of 32 at the end", 32, 8, 0, "   3  not read"},
      {"7 of 28 at the end", 28, 7, 0, "   3  channel 2"},
      {"17 of 32, every other line and the last two", 32, 2, 2, "   3  not read"},
      {"16 of 32, every other line", 32, 0, 2, "   3  channel 2"},
  };
  for (const empty_case& t : cases) {
    SCOPED_TRACE(t.what);
    std::string text = "t,x,y,z\n";
    for (int i = 0; i < t.lines; ++i) {
      const bool empty =
          i >= t.lines - t.empty_at_end || (t.empty_every > 0 && i % t.empty_every == 1);
      text += std::to_string(i) + ".5," + std::to_string(i % 7) + "," +
              (empty ? std::string() : std::to_string(i % 5)) + "," + std::to_string(i % 3) + "\n";
    }
    temp_dir dir;
    write_file(dir.file("in.csv"), text);
    const run_result r = run_chansep(dir, "", {"--inspect", "in.csv"});
    EXPECT_TRUE(contains(r.console, std::string(t.y_role) + " ")) << r.console;
  }
}

}  // namespace
