// The warnings about data that may not be what was meant, through whole
// runs on small files: each names its first place, a clean file gets none,
// none changes a byte of the channel files, and a warned run ends with
// status 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// `text` (ASCII) as UTF-16 little-endian, without a byte-order mark.
std::string utf16_without_mark(const std::string& text) {
  // Each ASCII character becomes two bytes, itself and then a zero byte, its little-endian UTF-16
  // code unit; "12" becomes '1', '\0', '2', '\0', with no mark in front.
  std::string bytes;
  // The braced list hands both bytes, the zero one included, to append as a list of chars.
  for (const char c : text) bytes.append({c, '\0'});
  return bytes;
}

// Channel file 1 of the clean two-line file "1 0 1 2\n2 0.5 2 4\n": each line holds the time and
// the channel's value with seven digits after the point and a three-digit exponent, so 0 and 1
// become "0.0000000e+000 1.0000000e+000"; cases whose data the warning leaves alone reuse or
// extend it.
const std::string clean_out_1 = "0.0000000e+000 1.0000000e+000\n5.0000000e-001 2.0000000e+000\n";

// One run to check: the file's content, the answers after the input and output names, the console
// text that must follow the line count, and the channel file the run must still write.
struct warning_case {
  const char* what;
  // May hold zero bytes (the UTF-16 case), which a std::string keeps.
  std::string content;
  const char* answers;                    // the column count, the scale, mean and header questions
  std::string warning;                    // the whole warning, or "" for none
  std::string out_1;                      // channel file 1, as without the warning
  // Empty unless the case's data needs a delimiter, a rate or relative times.
  std::vector<std::string> options = {};  // how the data lines are laid out
};

// Each case is one whole run on a small file, checking its status, the console text right after
// the line count, channel file 1 and the parameter file.
TEST(data_warnings, name_what_may_not_be_meant_with_its_first_place) {
  const warning_case cases[] = {
      {"a clean file", "1 0 1 2\n2 0.5 2 4\n", "2 2 2 0", "", clean_out_1},
      // With a byte-order mark it is read; without, it cannot be told from
      // binary.
      {"UTF-16 text without a byte-order mark", utf16_without_mark("1 0 1 2\n2 0.5 2 4\n"),
       "2 2 2 0",
       "\n Warning:  in.txt begins like text saved as UTF-16, which chansep does not read: its "
       "numbers read as 0. Save it as ASCII (ANSI) or UTF-8 text and convert it again. \n",
       "0.0000000e+000 0.0000000e+000\n0.0000000e+000 0.0000000e+000\n"},
      {"decimal commas", "1 0 1,5 2\n2 0,5 2 4\n", "2 2 2 0",
       "\n Warning:  2 fields hold text after their number, the first \"1,5\" on line 1; only the "
       "number before the text was converted. Numbers must use a point as the decimal mark (for "
       "decimal commas, convert it with --decimal-comma) and hold nothing else (no units, no clock "
       "times). \n",
       "0.0000000e+000 1.0000000e+000\n0.0000000e+000 2.0000000e+000\n"},
      {"text after the last converted number, header and blank lines counted",
       "h\n1 0 1 2\n\n2 0.5 2 4V\n", "2 2 2 1",
       "\n Warning:  1 field holds text after its number, the first \"4V\" on line 4;",
       clean_out_1},
      {"column names read as data: the header count", "n t a b\n1 0 1 2\n2 0.5 2 4\n", "2 2 2 0",
       "\n Warning:  3 fields hold no number and were read as 0, the first \"t\" on line 1. It is "
       "on the first data line: is the number of header lines right? \n",
       "0.0000000e+000 0.0000000e+000\n0.0000000e+000 1.0000000e+000\n5.0000000e-001 "
       "2.0000000e+000\n"},
      {"no number later on", "1 0 1 2\n2 0.5 nan 4\n", "2 2 2 0",
       "\n Warning:  1 field holds no number and was read as 0, the first \"nan\" on line 2. \n",
       "0.0000000e+000 1.0000000e+000\n5.0000000e-001 0.0000000e+000\n"},
      {"a time that does not increase", "1 0 1 2\n2 0.5 2 4\n3 0.5 3 6\n", "2 2 2 0",
       "\n Warning:  the time does not increase on line 3: 0.5 after 0.5. The second column may "
       "not be the time; a file without an index column starts with the time (convert it with "
       "--no-index). \n",
       clean_out_1 + "5.0000000e-001 3.0000000e+000\n"},
      {"times too coarse in single precision", "1 100000 1 2\n2 100000.01 2 4\n3 100000.02 3 6\n",
       "2 2 2 0",
       "\n Warning:  the times reach 100000 s, where single precision keeps steps of 0.0078125 s, "
       "more than a quarter of the mean sample interval of 0.01171875 s, so the times in the "
       "channel files are coarse. Convert it with --relative-time to count the times from the "
       "first data line, which keeps their precision. \n",
       "1.0000000e+005 1.0000000e+000\n1.0000001e+005 2.0000000e+000\n1.0000002e+005 "
       "3.0000000e+000\n"},
      // A spreadsheet's dates (days) counted from the first, as seconds: 30 Hz
      // became 2.6 MHz without a word.
      {"days read as seconds",
       "1 43265.5 1 2\n2 43265.5000001 2 4\n3 43265.5000002 3 6\n",
       "2 2 2 0",
       "\n Warning:  the sample rate is above 1 MHz, from times that start at 43265.5 (0 on line 1 "
       "to 2e-007 on line 3): they may be days, as spreadsheets count dates. Convert it with "
       "--time-unit=d --relative-time to read them so. \n",
       "0.0000000e+000 1.0000000e+000\n1.0000000e-007 2.0000000e+000\n2.0000000e-007 "
       "3.0000000e+000\n",
       {"--relative-time"}},
      {"a 10 MHz rig's small times are no dates", "1 0 1 2\n2 0.0000001 2 4\n3 0.0000002 3 6\n",
       "2 2 2 0", "",
       "0.0000000e+000 1.0000000e+000\n1.0000000e-007 2.0000000e+000\n2.0000000e-007 "
       "3.0000000e+000\n"},
      // A wristband's preamble read as data: its start time and its rate,
      // each in every channel.
      {"numbers of a preamble",
       "1 1640995200 1640995200\n2 32 32\n3 0.5 0.25\n4 0.25 0.5\n",
       "2 2 2 0",
       "\n Warning:  the first 2 data lines, from line 1, hold numbers far beyond the lines after "
       "them (one value in every channel, or a million times more): they may be header lines, "
       "such as a start time or a rate. Check the number of header lines. \n",
       "0.0000000e+000 1.6409952e+009\n3.1250000e-002 3.2000000e+001\n6.2500000e-002 "
       "5.0000000e-001\n9.3750000e-002 2.5000000e-001\n",
       {"--rate=32"}},
      {"numbers a million times beyond the lines after them",
       "1 2e7 1e7\n2 0.5 0.25\n3 0.25 0.5\n",
       "2 2 2 0",
       "\n Warning:  the first data line, line 1, holds numbers far beyond the lines after them "
       "(one value in every channel, or a million times more): they may be header lines, such as "
       "a start time or a rate. Check the number of header lines. \n",
       "0.0000000e+000 2.0000000e+007\n3.1250000e-002 5.0000000e-001\n6.2500000e-002 "
       "2.5000000e-001\n",
       {"--rate=32"}},
      {"a shock on the first line is no preamble", "1 0 500 -300\n2 0.5 0.1 0.2\n3 1 0.2 0.1\n",
       "2 2 2 0", "",
       "0.0000000e+000 5.0000000e+002\n5.0000000e-001 1.0000000e-001\n1.0000000e+000 "
       "2.0000000e-001\n"},
      // A recording stopped in the middle of its last line.
      {"a last line cut off as it was written", "1 0 1 2\n2 0.5 2 4\n3 1 3 6\n4 19", "2 2 2 0",
       "\n Warning:  the last line, line 4 (\"4 19\"), holds fewer numbers than asked for and a "
       "time unlike the lines before: it looks cut off as it was written, and was left out. \n",
       clean_out_1 + "1.0000000e+000 3.0000000e+000\n"},
      {"a last line cut off, then a line end and blank lines",
       "1 0 1 2\n2 0.5 2 4\n3 1 3 6\n4 19\n\n \n", "2 2 2 0",
       "\n Warning:  the last line, line 4 (\"4 19\"), holds fewer numbers than asked for and a "
       "time unlike the lines before: it looks cut off as it was written, and was left out. \n",
       clean_out_1 + "1.0000000e+000 3.0000000e+000\n"},
      {"comma-separated: too few columns", "1,0.000000,-1.46e-03,2.5e-01\n2,0.001000,-1.40e-03\n",
       "2 2 2 0",
       "\n Warning:  no data line holds the 3 numbers asked for after its index (the time and 2 "
       "channels); the fullest holds 0, so the last 3 of them hold repeated or zero values. "
       "Its fields look separated by commas: convert it with --delimiter=, to read them. \n",
       "0.0000000e+000 0.0000000e+000\n0.0000000e+000 0.0000000e+000\n"},
      {"one channel fewer than asked", "1 0 1 2\n2 1 3 4\n", "3 2 2 0",
       "\n Warning:  no data line holds the 4 numbers asked for after its index (the time and 3 "
       "channels); the fullest holds 3, so the last 1 of them hold repeated or zero values. The "
       "file may hold fewer channels than answered, or no index column (then convert it with "
       "--no-index). \n",
       "0.0000000e+000 1.0000000e+000\n1.0000000e+000 3.0000000e+000\n"},
      {"a short line's index beyond every integer type", "2555555555555555555555 0 1\n", "2 2 2 0",
       "\n Warning:  no data line holds the 3 numbers asked for after its index (the time and 2 "
       "channels); the fullest holds 2, so the last 1 of them hold repeated or zero values. The "
       "file may hold fewer channels than answered, or no index column (then convert it with "
       "--no-index). \n",
       "0.0000000e+000 1.0000000e+000\n"},
      {"short lines beside a full one", "1 0 1 2\n2 1\n3 2 5\n", "2 2 2 0",
       "\n Warning:  2 data lines hold fewer than the 3 numbers asked for after its index (the "
       "time and 2 channels), the first of them line 2, which holds 1; their missing channels "
       "repeat the line before (0 on the first line). Check for a recording cut short or columns "
       "left empty. \n",
       "0.0000000e+000 1.0000000e+000\n1.0000000e+000 1.0000000e+000\n2.0000000e+000 "
       "5.0000000e+000\n"},
      {"more columns than asked", "1 0 1 2 9 9\n2 0.5 2 4 9\n", "2 2 2 0",
       "\n Note:  every data line holds more than the 3 numbers asked for after its index (the "
       "fewest holds 4); the ones after the first 3 were not converted. \n",
       clean_out_1},
      {"the time first without --no-index", "0 1 2\n0.5 2 4\n", "2 2 2 0",
       "\n Warning:  no data line holds the 3 numbers asked for after its index (the time and 2 "
       "channels); the fullest holds 2, so the last 1 of them hold repeated or zero values. The "
       "first field looks like a time: a file without an index column needs --no-index. \n",
       "1.0000000e+000 2.0000000e+000\n2.0000000e+000 4.0000000e+000\n"},
      {"semicolons and decimal commas without options", "1;0;1,5\n2;0,5;2\n", "1 2 2 0",
       "\n Warning:  no data line holds the 2 numbers asked for after its index (the time and 1 "
       "channel); the fullest holds 0, so the last 2 of them hold repeated or zero values. Its "
       "fields look separated by semicolons: convert it with \"--delimiter=;\" --decimal-comma to "
       "read "
       "them. \n\n start time",
       "0.0000000e+000 0.0000000e+000\n0.0000000e+000 0.0000000e+000\n"},
      {"another delimiter than the one named",
       "1;0;1;2\n2;0.5;2;4\n",
       "2 2 2 0",
       "\n Warning:  no data line holds the 3 numbers asked for after its index (the time and 2 "
       "channels); the fullest holds 0, so the last 3 of them hold repeated or zero values. Its "
       "fields look separated by semicolons: convert it with \"--delimiter=;\" to read them. \n",
       "0.0000000e+000 0.0000000e+000\n0.0000000e+000 0.0000000e+000\n",
       {"--delimiter=,"}},
      {"no index: fewer channels than asked",
       "0 1\n0.5 2\n",
       "2 2 2 0",
       "\n Warning:  no data line holds the 3 numbers asked for (the time and 2 channels); the "
       "fullest holds 2, so the last 1 of them hold repeated or zero values. The file may hold "
       "fewer channels than answered. \n",
       clean_out_1,
       {"--no-index"}},
      {"empty fields between delimiters",
       "1,0,1,2\n2,0.5,,4\n3,1,,\n",
       "2 2 2 0",
       "\n Warning:  3 fields hold no number and were read as 0, the first an empty field on line "
       "2. \n",
       clean_out_1.substr(0, 30) + "5.0000000e-001 0.0000000e+000\n1.0000000e+000 0.0000000e+000\n",
       {"--delimiter=,"}},
      {"text after a number between delimiters",
       "1;0;1.5 V ;2\n2;0,5;2;4\n",
       "2 2 2 0",
       "\n Warning:  1 field holds text after its number, the first \"1.5 V\" on line 1; only the "
       "number before the text was converted. Numbers must use a comma as the decimal mark and "
       "hold nothing else (no units, no clock times). \n",
       "0.0000000e+000 1.0000000e+000\n5.0000000e-001 2.0000000e+000\n",
       {"--delimiter=;", "--decimal-comma"}},
      {"a rate: more fields than the channels",
       "1 1 2 9\n2 2 4 9\n",
       "2 2 2 0",
       "\n Note:  every data line holds more than the 2 numbers asked for after its index (the "
       "fewest holds 3); the ones after the first 2 were not converted. \n",
       clean_out_1,
       {"--rate=2"}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // The answers line names in.txt and the prefix out before the case's own answers, so "2 2 2 0"
    // gives "in.txt out 2 2 2 0\n"; the options go to the run as arguments.
    const run_on run(t.content, std::string("in.txt out ") + t.answers + "\n", t.options);
    const run_result& r = run.result;
    // A warning ends the run with status 3; a note alone does not.
    EXPECT_EQ(r.status, t.warning.starts_with("\n Warning:") ? 3 : 0);
    // An empty warning means a quiet run: neither word may appear anywhere in the console, which
    // is what the 10 MHz case and the first-line shock case check.
    if (t.warning.empty()) {
      EXPECT_FALSE(contains(r.console, "Warning")) << r.console;
      EXPECT_FALSE(contains(r.console, "Note")) << r.console;
    } else {
      // The text must follow the line count directly but need not be the whole warning: the "4V"
      // case gives only its start, and the semicolon case runs on into the "\n\n start time"
      // printed after it.
      EXPECT_TRUE(contains(r.console, " lines read.\n" + t.warning)) << r.console;
    }
    // Channel file 1 must match in full even when warned: in "times too coarse in single
    // precision", 100000.01 is kept as 100000.0078125 and written 1.0000001e+005, and the
    // warning's mean interval, 0.01171875, is half of the stored span 100000.0234375 - 100000.
    EXPECT_EQ(run.output("out.1"), t.out_1);
    // The warnings go to the console only; the parameter file must not hold the word.
    EXPECT_FALSE(contains(run.output("out.par"), "Warning"));
  }
}

// A short line that ends the first read of the input (a megabyte), with a
// time that looks cut, is no last line when more follow: it is converted
// and warned about, and every line after it too.
TEST(data_warnings, a_short_line_at_the_end_of_a_read_is_kept_when_lines_follow) {
  // The file is built to be exactly 1 << 20 bytes, 1,048,576, up to the end of a padded short
  // line, and three full lines follow it.
  std::string content;
  int lines = 0;
  const std::string cut_like = "0 7\n";  // time 0: not above the line before
  // Full lines "n n 1 2\n" are added while more than 40 bytes remain; with five-digit numbers a
  // line takes 16 bytes, so 25 to 40 bytes are left for the padded line.
  while (content.size() + 40 < (std::size_t{1} << 20)) {
    ++lines;
    content += std::to_string(lines) + " " + std::to_string(lines) + " 1 2\n";
  }
  // pad is the room left once cut_like is set aside; it covers the index's digits and the blanks
  // after them.
  const std::size_t pad = (std::size_t{1} << 20) - content.size() - cut_like.size();
  ++lines;
  // The blanks fill the rest of pad after the index's digits, so the line reads as an index, time
  // 0 and one channel, and its "0 7\n" ends on the 1,048,576th byte.
  content += std::to_string(lines) + std::string(pad - std::to_string(lines).size(), ' ');
  content += cut_like;
  // The short line must close the first megabyte exactly, or the test no longer puts it at the end
  // of a read.
  ASSERT_EQ(content.size(), std::size_t{1} << 20);
  // Three full lines follow, with times above the padded line's 0, so the short line is not the
  // file's last.
  for (int k = 0; k < 3; ++k) {
    ++lines;
    content += std::to_string(lines) + " " + std::to_string(lines) + " 1 2\n";
  }
  // Two channels are asked for, so the padded line, holding one, is short.
  const run_on run(content, "in.txt out 2 2 2 0\n");
  // No "cut off" warning: the short line is kept, not left out as a last line would be.
  EXPECT_FALSE(contains(run.result.console, "cut off")) << run.result.console;
  // lines - 3 is the padded line's number, since three lines were added after it; it is named
  // because its time 0 is not above the line before.
  EXPECT_TRUE(contains(run.result.console,
                       "the time does not increase on line " + std::to_string(lines - 3)))
      << run.result.console;
  // The count in the parameter file includes the padded line and the three after it.
  EXPECT_TRUE(contains(run.output("out.par"), "n=" + std::to_string(lines) + " lines read"));
  const std::string out_1 = run.output("out.1");
  // One output line per data line: none is dropped.
  EXPECT_EQ(std::count(out_1.begin(), out_1.end(), '\n'), lines);
  // The padded line comes out as time 0 and channel value 7, between two line feeds, so it is a
  // whole output line of its own.
  EXPECT_TRUE(contains(out_1, "\n0.0000000e+000 7.0000000e+000\n"));
}

}  // namespace
