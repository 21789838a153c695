// Files as loggers, phone apps and spreadsheet exporters write them: times
// in milliseconds, since a date or as clock stamps, quoted fields, a
// byte-order mark, a cut last line. Each converts, with the options it
// names or by itself, to every channel file byte for byte as the same data
// written in the plain layout (an index, the time in seconds, blanks); each
// warning fires on its file and no clean file draws one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// One row of the table: a recorder file, the options and answers it is converted with, and what
// the run must show.
struct recorder_case {
  const char* what;
  // The fixture is copied into a fresh temporary folder before each run, so the conversion never
  // touches the data folder itself.
  const char* file;  // in tests/data/recorders
  std::vector<std::string> options;
  // Goes into the answers and also sets how many channel files, out.1 to out.N, are compared with
  // the plain conversion.
  int channels;
  // Header lines given for the recorder file only; the plain-layout file is always converted with
  // 0.
  int headers;
  // With nullptr the case checks only the status and the console text.
  const char* legacy;  // the same data in the plain layout, or nullptr
  // Expected exit status: 0 for a quiet run or a note, 3 in every row that expects a warning.
  int status;
  // Checked as the text that must follow " lines read.\n" directly, so it pins both the wording
  // and where it appears.
  std::string console;  // a warning or a note after the line count; "": neither
};

// Answers: no scaling, no means, `headers` header lines.
std::string answers_for(const std::string& file, const std::string& prefix, int channels,
                        int headers) {
  // The answers are joined with spaces and end in a newline, e.g. ("s.txt", "s", 1, 0) gives
  // "s.txt s 1 2 2 0\n".
  return file + " " + prefix + " " + std::to_string(channels) + " 2 2 " + std::to_string(headers) +
         "\n";
}

TEST(recorder_files, convert_to_the_times_they_mean) {
  // Shared by the comma-separated rows; they add their own options to it through `with`.
  const std::vector<std::string> csv = {"--no-index", "--delimiter=,"};
  // Takes the options by value, so adding one never changes `csv`; nesting two calls adds two
  // options.
  const auto with = [](std::vector<std::string> options, const std::string& more) {
    options.push_back(more);
    return options;
  };
  const recorder_case cases[] = {
      {"an Arduino log in milliseconds", "arduino_millis.csv", with(csv, "--time-unit=ms"), 3, 1,
       "arduino_millis.legacy.txt", 0, ""},
      {"the same without its unit", "arduino_millis.csv", csv, 3, 1, nullptr, 3,
       "\n Warning:  the sample rate is below 1 sample per second: the times go from 1000 on line "
       "2 to 1006 on line 5. Times in milliseconds need --time-unit=ms, in microseconds "
       "--time-unit=us. \n"},
      {"milliseconds after a clock column",
       "phone_steps.csv",
       {"--delimiter=,", "--time-unit=ms"},
       3,
       1,
       "phone_steps.legacy.txt",
       0,
       ""},
      {"a delimiter after the last field",
       "sensor_board.csv",
       {"--no-index", "--delimiter=;", "--time-unit=ms"},
       3,
       1,
       "sensor_board.legacy.txt",
       0,
       ""},
      {"Unix-epoch milliseconds", "esp32_epoch.csv",
       with(with(csv, "--time-unit=ms"), "--relative-time"), 2, 0, "esp32_epoch.legacy.txt", 0, ""},
      {"Unix-epoch milliseconds read as seconds", "esp32_epoch.csv", csv, 2, 0, nullptr, 3,
       "\n Warning:  the time on line 1 is 1.641808e+012 s, like a stamp counted since a date, "
       "where single precision keeps steps of 131072 s: convert it with --relative-time to count "
       "the times from the first data line (and --time-unit=ms if they are milliseconds). \n"},
      {"Unix-epoch milliseconds in their unit, not relative", "esp32_epoch.csv",
       with(csv, "--time-unit=ms"), 2, 0, nullptr, 3,
       "\n Warning:  the time on line 1 is 1.641808e+009 s, like a stamp counted since a date, "
       "where single precision keeps steps of 128 s: convert it with --relative-time to count the "
       "times from the first data line. \n"},
      {"clock stamps with dates", "phone_clock.csv", csv, 3, 1, "phone_clock.legacy.txt", 0,
       "\n Note:  the times were read as clock stamps, in seconds from \"2023-10-26 10:58:00.008\" "
       "on line 2. \n"},
      {"clock stamps with --relative-time: stamps count from the first already", "phone_clock.csv",
       with(csv, "--relative-time"), 3, 1, "phone_clock.legacy.txt", 0,
       "\n Note:  the times were read as clock stamps, in seconds from \"2023-10-26 10:58:00.008\" "
       "on line 2. \n"},
      {"clock stamps across midnight",
       "clock_midnight.txt",
       {},
       1,
       0,
       "clock_midnight.legacy.txt",
       0,
       "\n Note:  the times were read as clock stamps, in seconds from \"23:59:59.990\" on line "
       "1. \n"},
      {"a UTF-8 byte-order mark", "excel_bom.csv", csv, 2, 0, "excel_bom.legacy.txt", 0, ""},
      {"fields in double quotes", "quoted.csv", csv, 2, 1, "quoted.legacy.txt", 0, ""},
      {"a last line cut after its time",
       "cut_last_line.txt",
       {},
       2,
       0,
       "cut_last_line.legacy.txt",
       3,
       "\n Warning:  line 3 holds only 1 of the 3 numbers asked for after its index (the time and "
       "2 channels); its missing channels repeat the line before (0 on the first line). Check for "
       "a recording cut short or columns left empty. \n"},
      {"a line of milliseconds cut before its time keeps the time before",
       "cut_millis.txt",
       {"--time-unit=ms"},
       1,
       0,
       "cut_millis.legacy.txt",
       3,
       "\n Warning:  line 3 holds only 0 of the 2 numbers asked for after its index (the time and "
       "1 channel); its missing channels repeat the line before (0 on the first line). Check for "
       "a recording cut short or columns left empty. \n"},
      {"a sign or a point alone",
       "lone_signs.txt",
       {},
       1,
       0,
       "lone_signs.legacy.txt",
       3,
       "\n Warning:  3 fields hold no number and were read as 0, the first \"-\" on line 1. It is "
       "on the first data line: is the number of header lines right? \n"},
      {"large times as read",
       "long_times.txt",
       {},
       1,
       0,
       nullptr,
       3,
       "\n Warning:  the times increase as written, but single precision makes 100000 on line 2 "
       "follow 100000: times this large lose their steps. Convert it with --relative-time to "
       "count the times from the first data line. \n"},
      {"large times counted from the first",
       "long_times.txt",
       {"--relative-time"},
       1,
       0,
       "long_times.legacy.txt",
       0,
       ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // A new folder per case keeps one case's output files from being compared in the next case.
    temp_dir dir;
    write_file(dir.file(t.file), fixture(std::string("recorders/") + t.file));
    const run_result r =
        run_chansep(dir, answers_for(t.file, "out", t.channels, t.headers), t.options);
    EXPECT_EQ(r.status, t.status);
    // An empty console text asserts both words are absent, so a clean file drawing any warning or
    // note fails.
    if (t.console.empty()) {
      EXPECT_FALSE(contains(r.console, "Warning"));
      EXPECT_FALSE(contains(r.console, "Note"));
    } else {
      EXPECT_TRUE(contains(r.console, " lines read.\n" + t.console));
    }
    if (t.legacy == nullptr) continue;
    write_file(dir.file(t.legacy), fixture(std::string("recorders/") + t.legacy));
    // The plain file runs with no options and no header lines: index, seconds and blanks are the
    // default layout.
    const run_result plain = run_chansep(dir, answers_for(t.legacy, "plain", t.channels, 0));
    // The plain file repeats what the recorder's leaves out, warned or not.
    ASSERT_TRUE(plain.status == 0 || plain.status == 3) << plain.console;
    // Channels are numbered from 1, matching the out.k and plain.k suffixes.
    for (int k = 1; k <= t.channels; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(read_file(dir.file("out." + std::to_string(k))),
                read_file(dir.file("plain." + std::to_string(k))));
    }
  }
}

// "1.234" for 1234 milliseconds.
std::string as_seconds(std::int64_t milliseconds) {
  // Whole seconds come from integer division; the function assumes a non-negative count, which
  // holds for the times built below.
  const std::string digits = std::to_string(milliseconds / 1000);
  std::string fraction = std::to_string(milliseconds % 1000);
  // The fraction is padded to three digits: 5 ms gives "0" and "5", then "0.005".
  return digits + "." + std::string(3 - fraction.size(), '0') + fraction;
}

// Random recordings: times written in seconds, and the same times written as
// whole milliseconds read with --time-unit=ms, give the same channel files;
// so do milliseconds counted since a date read with --relative-time.
TEST(recorder_files, milliseconds_convert_as_the_same_times_in_seconds) {
  // A fixed seed makes every run build the same twelve recordings, so a failure can be repeated.
  std::mt19937_64 rng(20261213);
  for (int recording = 0; recording < 12; ++recording) {
    SCOPED_TRACE(recording);
    // Between 50 and 249 data lines per recording.
    const int lines = 50 + static_cast<int>(rng() % 200);
    // A large base, like a millisecond stamp counted since a date, plus up to 99999 ms so each
    // recording starts somewhere else.
    const std::int64_t since_a_date = 1641807900000 + static_cast<std::int64_t>(rng() % 100000);
    std::string seconds;
    std::string milliseconds;
    std::string stamps;
    // The first time is 0 to 4999 ms, so the seconds file rarely starts at zero.
    std::int64_t t = static_cast<std::int64_t>(rng() % 5000);
    const std::int64_t first = t;
    for (int p = 0; p < lines; ++p) {
      // An integer from -10000 to 10000 written with e-4, i.e. -1 to 1 with four decimals; the
      // same text goes into all three files, so only the time column differs.
      const std::string value = std::to_string(static_cast<int>(rng() % 20001) - 10000) + "e-4";
      const std::string index = std::to_string(p + 1) + " ";
      seconds += index + as_seconds(t) + " " + value + "\n";
      milliseconds += index + std::to_string(t) + " " + value + "\n";
      // The stamps file starts at since_a_date on the first line and keeps the same gaps as the
      // other two files.
      stamps += index + std::to_string(since_a_date + t - first) + " " + value + "\n";
      // Steps of 1 to 40 ms keep the times strictly increasing and never repeated.
      t += 1 + static_cast<std::int64_t>(rng() % 40);
    }
    temp_dir dir;
    write_file(dir.file("s.txt"), seconds);
    write_file(dir.file("ms.txt"), milliseconds);
    write_file(dir.file("epoch.txt"), stamps);
    ASSERT_EQ(run_chansep(dir, answers_for("s.txt", "s", 1, 0)).status, 0);
    // With --time-unit=ms, 1234 must convert exactly as "1.234" does in the seconds file.
    ASSERT_EQ(run_chansep(dir, answers_for("ms.txt", "ms", 1, 0), {"--time-unit=ms"}).status, 0);
    EXPECT_EQ(read_file(dir.file("ms.1")), read_file(dir.file("s.1")));
    // Relative times count from the first data line, so both this run and the stamps run below
    // turn each time into (t - first) ms expressed in seconds; that is why their outputs can be
    // compared.
    ASSERT_EQ(run_chansep(dir, answers_for("s.txt", "r", 1, 0), {"--relative-time"}).status, 0);
    ASSERT_EQ(
        run_chansep(dir, answers_for("epoch.txt", "e", 1, 0), {"--time-unit=ms", "--relative-time"})
            .status,
        0);
    // Equal files show that counting from the first line removes the large base of the stamps,
    // with no single-precision loss left over.
    EXPECT_EQ(read_file(dir.file("e.1")), read_file(dir.file("r.1")));
  }
}

}  // namespace
