// Recordings longer than the million lines a run converts unless told:
// --max-lines, the table growing past its first block, and a run that the
// memory stops partway.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// The channel file of data lines 0 to count - 1 at times 0, 1, 2, ...,
// with the values `value_of` gives.
std::string channel_file_of(long count, int (*value_of)(long)) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 30);
  for (long i = 0; i < count; ++i) {
    text.append(exponent_14_text(static_cast<double>(i)))
        .append(" ")
        .append(exponent_14_text(value_of(i)))
        .append("\n");
  }
  return text;
}

// Where `got` first differs from `expected`, by line, for a failure
// message that a diff of millions of lines would not fit; empty when they
// are the same.
std::string first_difference(const std::string& got, const std::string& expected) {
  if (got == expected) return {};
  const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  const auto line = std::count(got.begin(), g, '\n') + 1;
  const std::size_t start = got.rfind('\n', static_cast<std::size_t>(g - got.begin()));
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return "line " + std::to_string(line) + " is \"" + got.substr(from, 32) + "\", expected \"" +
         expected.substr(from, 32) + "\" (" + std::to_string(got.size()) + " bytes, expected " +
         std::to_string(expected.size()) + ")";
}

bool sanitized_build() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// Data line i: index 1, time i, value i % 10; the line after the first
// million holds no value and keeps the line before's.
constexpr long lines_past_a_million = 1000005;
int value_kept_across_the_block(long i) {
  return i == 1000000 ? 9 : static_cast<int>(i % 10);
}

std::string recording_past_a_million() {
  std::string content;
  content.reserve(static_cast<std::size_t>(lines_past_a_million) * 14);
  for (long i = 0; i < lines_past_a_million; ++i) {
    content.append("1 ").append(std::to_string(i));
    if (i != 1000000) content.append(" ").append(std::to_string(i % 10));
    content.append("\n");
  }
  return content;
}

// A file just over a million lines, with and without --max-lines: the
// option converts every line, the first line past the first block keeping
// the value of the last line in it; without it, or with a lower count, the
// lines past the limit are left with a warning that names the option.
TEST(long_recordings, max_lines_converts_past_the_first_million) {
  struct limit_case {
    std::vector<std::string> arguments;
    long converted;
    const char* warning;  // the warnings' start
  };
  // Line 1000001 holds only its index and time.
  const char* const short_line =
      "\n Warning:  line 1000001 holds only 1 of the 2 numbers asked for after its index (the "
      "time and 1 channel); its missing channels repeat the line before (0 on the first line). "
      "Check for a recording cut short or columns left empty. \n";
  const limit_case cases[] = {
      {{},
       1000000,
       "\n Warning:  the file holds more than 1000000 data lines; the lines after them were not "
       "converted (--max-lines=N converts up to N lines). \n"},
      {{"--max-lines=2000000"}, lines_past_a_million, short_line},
      {{"--max-lines=1000005"}, lines_past_a_million, short_line},
      {{"--max-lines=1000003"},
       1000003,
       "\n Warning:  the file holds more than 1000003 data lines; the lines after them were not "
       "converted (--max-lines=N converts up to N lines). \n"},
      {{"--max-lines=3"},
       3,
       "\n Warning:  the file holds more than 3 data lines; the lines after them were not "
       "converted (--max-lines=N converts up to N lines). \n"},
  };
  temp_dir dir;
  write_file(dir.file("long.txt"), recording_past_a_million());
  const std::string whole = channel_file_of(lines_past_a_million, value_kept_across_the_block);
  for (const auto& t : cases) {
    SCOPED_TRACE(t.arguments.empty() ? "no option" : t.arguments[0]);
    const run_result r = run_chansep(dir, "long.txt out 1 2 2 0\n", t.arguments);
    EXPECT_EQ(r.status, 3) << r.console;  // a warning, each
    const std::string count = std::to_string(t.converted);
    const std::string read = "\n n=" + count + " lines read.\n";
    ASSERT_TRUE(contains(r.console, read));
    const std::size_t after_read = r.console.find(read);
    const std::string next = r.console.substr(after_read + read.size());
    EXPECT_EQ(next.substr(0, std::string(t.warning).size()), t.warning);
    // Every line converted, the statistics over all of them.
    const std::size_t bytes = whole.find(exponent_14_text(static_cast<double>(t.converted)) + " ");
    EXPECT_EQ(
        first_difference(read_output(dir.file("out.1")),
                         t.converted == lines_past_a_million ? whole : whole.substr(0, bytes)),
        "");
    EXPECT_TRUE(
        contains(r.console, " end   time = " + std::to_string(t.converted - 1) + ".000000 \n"));
    EXPECT_TRUE(contains(read_output(dir.file("out.par")), "\n n=" + count + " lines read"));
  }
}

// The mean a run removes is that of every line it converted, past the
// first block too.
TEST(long_recordings, the_mean_covers_every_line) {
  temp_dir dir;
  write_file(dir.file("long.txt"), recording_past_a_million());
  struct mean_case {
    std::vector<std::string> arguments;
    const char* first_line;
  };
  const mean_case cases[] = {
      {{}, "0.0000000e+000 -4.5000000e+000\n"},  // 4500000 / 1000000
      // 4500019 / 1000005 in single precision
      {{"--max-lines=2000000"}, "0.0000000e+000 -4.4999967e+000\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.arguments.empty() ? "no option" : t.arguments[0]);
    const run_result r = run_chansep(dir, "long.txt out 1 2 1 0\n", t.arguments);
    EXPECT_EQ(r.status, 3);  // the line limit, or the short line 1000001
    const std::string out = read_output(dir.file("out.1"));
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), t.first_line);
  }
}

void limit_the_address_space() {
  // The program takes about 95 MB of address space before its first added
  // block (its static table among it); one block of a channel's lines
  // takes 24 MB, so this leaves room for one or two, not for all three.
  const rlimit limit{140u << 20, 140u << 20};
  setrlimit(RLIMIT_AS, &limit);
}

// A run whose memory runs out while the table grows stops reading there:
// the lines read are converted, the console says how many and why, and the
// status is 2.
TEST(long_recordings, running_out_of_memory_converts_the_lines_before) {
  if (sanitized_build() || std::getenv("CHANSEP_RUNNER") != nullptr) {
    GTEST_SKIP() << "an address-space limit needs the program run natively, unsanitized";
  }
  constexpr long lines = 4000000;
  std::string content;
  content.reserve(static_cast<std::size_t>(lines) * 14);
  for (long i = 0; i < lines; ++i) content.append("1 ").append(std::to_string(i)).append(" 1\n");
  temp_dir dir;
  write_file(dir.file("long.txt"), content);
  const run_result r =
      run_chansep(dir, "long.txt out 1 2 2 0\n", {"--max-lines=5000000"}, limit_the_address_space);
  EXPECT_EQ(r.status, 2) << r.console;
  const std::string message = "\n\n Error:  not enough memory for more than ";
  ASSERT_TRUE(contains(r.console, message));
  const std::size_t at = r.console.find(message);
  const long converted = std::atol(r.console.c_str() + at + message.size());
  EXPECT_GE(converted, 1000000);
  EXPECT_LT(converted, lines);
  EXPECT_EQ(converted % 1000000, 0) << "the table grows a block of a million lines at a time";
  const std::string count = std::to_string(converted);
  EXPECT_TRUE(contains(r.console, "\n n=" + count + " lines read.\n"));
  EXPECT_TRUE(
      contains(r.console, message + count + " lines; the lines after them were not converted \n"));
  EXPECT_TRUE(ends_with(r.console, failed_run_end));
  EXPECT_EQ(read_output(dir.file("out.1")), channel_file_of(converted, [](long) { return 1; }));
}

}  // namespace
