// Channel files, through whole runs of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

// The input line holds two values after its index and time, but only one column is answered, so
// only the first value becomes out.1 and the second makes no file of its own.
TEST(channel_files, one_column_gives_exactly_one_file) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1 2\n");
  const run_result r = run_chansep(dir, "in.txt out 1 2 2 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_output(dir.file("out.1")), "0.0000000e+000 1.0000000e+000\n");
  EXPECT_EQ(count_files(dir.path()), 3);  // in.txt, out.1, out.par
  EXPECT_TRUE(contains(r.console, "\n\n Output data files: \n\n\n  out.1 \n\n Input parameters"));
}

// Each of the three lines holds index p, time p.5 and sixteen values k*10+p, so channel k's value
// on line p can be predicted exactly. Each file must then show the same three times, and its own
// three values in line order.
TEST(channel_files, sixteen_columns_give_sixteen_files_with_the_same_times) {
  temp_dir dir;
  std::string content;
  for (int p = 0; p < 3; ++p) {
    // The longest line is "2 2.5" followed by sixteen values of at most three digits, each after a
    // blank: 69 bytes plus the terminator, well under 128.
    char line[128];
    // `used` is the write position. Each snprintf returns the bytes it added, and the next value
    // is written right after them.
    int used = std::snprintf(line, sizeof line, "%d %d.5", p, p);
    for (int k = 1; k <= 16; ++k) {
      used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), " %d",
                            k * 10 + p);
    }
    content.append(line).append("\n");
  }
  write_file(dir.file("in.txt"), content);
  const run_result r = run_chansep(dir, "in.txt out 16 2 2 0\n");
  ASSERT_EQ(r.status, 0);
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE(k);
    const std::string expected = "5.0000000e-001 " + exponent_14_text(k * 10) + "\n" +
                                 "1.5000000e+000 " + exponent_14_text(k * 10 + 1) + "\n" +
                                 "2.5000000e+000 " + exponent_14_text(k * 10 + 2) + "\n";
    EXPECT_EQ(read_output(dir.file("out." + std::to_string(k))), expected);
  }
  // Sixteen columns give out.1 to out.16 and nothing past them.
  EXPECT_FALSE(file_exists(dir.file("out.17")));
}

TEST(channel_files, values_signs_and_non_finite_factors) {
  struct value_case {
    const char* what;
    std::string content;
    std::string answers;  // after "in.txt out 1 "
    std::string expected;
  };
  // The first answer after "1" is the scale question (1=yes, 2=no). When scaling is asked for, the
  // unit (1=volts, 2=mV), the format (1=G/volt, 2=mV/G) and one factor follow, then the mean
  // question and the header count. For example, "1 1 1 -2 1 0" means scale, volts, G/volt, factor
  // -2, remove means, skip no lines. In the zero-factor case, values 2, 0 and -1 divided by 0 mV/G
  // give inf, nan and -inf, each right-aligned in the usual 14-byte field. In the last case,
  // skipping the only line leaves no data, and an empty out.1 is still made.
  const value_case cases[] = {
      {"a negative value takes 15 characters", "1 1 -2.5\n", "2 2 0",
       "1.0000000e+000 -2.5000000e+000\n"},
      {"a negative factor times a zero difference has no minus", "1 0 3\n2 1 3\n", "1 1 1 -2 1 0",
       "0.0000000e+000 0.0000000e+000\n1.0000000e+000 0.0000000e+000\n"},
      // The factor is stored in single precision: 0.01 is 0.0099999998.
      {"millivolts and mV/G: 100 mV/G turns 250 mV into 2.5 G", "1 0 250\n", "1 2 2 100 2 0",
       "0.0000000e+000 2.4999999e+000\n"},
      {"volts and G/volt", "1 0 0.5\n", "1 1 1 2.5 2 0", "0.0000000e+000 1.2500000e+000\n"},
      {"millivolts and G/volt", "1 0 1000\n", "1 2 1 2.5 2 0", "0.0000000e+000 2.4999999e+000\n"},
      {"a factor of 0 mV/G is infinite", "1 0 2\n2 1 0\n3 2 -1\n", "1 1 2 0 2 0",
       "0.0000000e+000            inf\n1.0000000e+000            nan\n"
       "2.0000000e+000           -inf\n"},
      {"mean removal", "1 0 1\n2 1 2\n3 2 6\n", "2 1 0",
       "0.0000000e+000 -2.0000000e+000\n1.0000000e+000 -1.0000000e+000\n"
       "2.0000000e+000 3.0000000e+000\n"},
      {"no data lines give an empty file", "title\n", "2 1 1", ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // The prefix "out" and a single column are fixed, so each case's out.1 is the only channel
    // file to compare.
    const run_on run(t.content, "in.txt out 1 " + t.answers + "\n");
    const run_result& r = run.result;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run.output("out.1"), t.expected);
  }
}

// Time texts of every width, and line counts odd and even: a block whose
// times all take the usual 14 bytes is written two lines a step without
// their lengths, any other block line by line.
TEST(channel_files, times_of_every_width_and_count) {
  struct time_case {
    const char* what;
    std::string content;
    std::string expected;
  };
  // One, two and three lines cover both odd and even counts for the two-lines-a-step writing. The
  // cases with a negative time make at least one time 15 bytes wide, so those blocks go line by
  // line.
  const time_case cases[] = {
      {"one line", "1 0.5 1\n", "5.0000000e-001 1.0000000e+000\n"},
      {"two lines", "1 0.5 1\n2 0.75 -1\n",
       "5.0000000e-001 1.0000000e+000\n7.5000000e-001 -1.0000000e+000\n"},
      {"three lines", "1 0.5 1\n2 0.75 -1\n3 1 2\n",
       "5.0000000e-001 1.0000000e+000\n7.5000000e-001 -1.0000000e+000\n"
       "1.0000000e+000 2.0000000e+000\n"},
      {"times before zero take 15 bytes", "1 -0.5 1\n2 -0.25 -1\n3 0 2\n",
       "-5.0000000e-001 1.0000000e+000\n-2.5000000e-001 -1.0000000e+000\n"
       "0.0000000e+000 2.0000000e+000\n"},
      {"one time before zero among usual ones", "1 -0.25 1\n2 0.25 2\n3 0.5 3\n4 0.75 4\n",
       "-2.5000000e-001 1.0000000e+000\n2.5000000e-001 2.0000000e+000\n"
       "5.0000000e-001 3.0000000e+000\n7.5000000e-001 4.0000000e+000\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // No scaling, no mean removal and no header lines, so the values come out unchanged.
    const run_on run(t.content, "in.txt out 1 2 2 0\n");
    EXPECT_EQ(run.output("out.1"), t.expected);
  }
}

// A run that would replace the input with a channel file is refused at the
// column question and creates nothing; when that channel is not written,
// the run goes on and the parameter file is created after that question.
TEST(channel_files, a_channel_file_never_replaces_the_input) {
  struct clash_case {
    const char* what;
    const char* input;
    const char* prefix;
    const char* link;      // a link to the input named like a channel file, or nullptr
    const char* columns;   // the answer to the column question
    const char* clashing;  // the channel file named in the refusal, or nullptr: no refusal
  };
  // "./in" names the same file as "in", and the refusal quotes the channel file's name as built
  // from the typed prefix. In the link cases, out.2 or out.16 points at data.txt, so writing that
  // channel would write through the link into the input. In the last case, two columns make only
  // in.1 and in.2, so the input in.3 is never a channel file.
  const clash_case cases[] = {
      {"same name", "in.2", "in", nullptr, "2", "in.2"},
      {"another spelling", "in.1", "./in", nullptr, "2", "./in.1"},
      {"a symbolic link", "data.txt", "out", "out.2", "2", "out.2"},
      {"a link among the sixteen names", "data.txt", "out", "out.16", "16", "out.16"},
      {"the clashing channel is not written", "in.3", "in", nullptr, "2", nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    const std::string content = "1 0 1 2\n2 1 3 4\n";
    write_file(dir.file(t.input), content);
    if (t.link != nullptr) {
      // The link's target is relative, so it resolves inside the temporary folder to the input
      // file.
      ASSERT_EQ(symlink(t.input, dir.file(t.link).c_str()), 0);
    }
    const run_result r =
        run_chansep(dir, std::string(t.input) + " " + t.prefix + " " + t.columns + " 2 2 0\n");
    // The input keeps its bytes whether or not the run was refused.
    EXPECT_EQ(read_file(dir.file(t.input)), content);
    if (t.clashing != nullptr) {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(ends_with(r.console, "\n\n Error:  the channel file " + std::string(t.clashing) +
                                           " would replace the input file \n" + stopped_run_end))
          << r.console;
      // Only the input, plus the link when one was made: neither the parameter file nor any
      // channel file exists.
      EXPECT_EQ(count_files(dir.path()), t.link != nullptr ? 2 : 1);  // nothing created
    } else {
      EXPECT_EQ(r.status, 0);
      // The 46 bytes are exactly the length of the expected text. They cover the input and column
      // records and reach only a few bytes into the next record.
      EXPECT_EQ(read_output(dir.file("in.par")).substr(0, 46),
                "\n Input file = in.3 \n\n Total columns = 3\n\n Ski");
      // Channel 2 takes the fourth field of each line: 2 at time 0 and 4 at time 1.
      EXPECT_EQ(read_output(dir.file("in.2")),
                "0.0000000e+000 2.0000000e+000\n1.0000000e+000 4.0000000e+000\n");
    }
  }
}

TEST(channel_files, a_failed_file_is_reported_and_the_others_are_written) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1 2 3\n");
  // Writes to /dev/full fail with "no space left", so out.2 can be opened but not written. A
  // folder named out.3 makes creating that file fail.
  ASSERT_EQ(symlink("/dev/full", dir.file("out.2").c_str()), 0);
  std::filesystem::create_directory(dir.file("out.3"));
  const run_result r = run_chansep(dir, "in.txt out 3 2 2 0\n");
  // Status 2 marks a run that went to its end with failed files, unlike the status 1 of a refused
  // run.
  EXPECT_EQ(r.status, 2);
  // host_reason supplies the error text each host gives for the failure. The console lists out.1,
  // reports each failed file in channel order, and still writes the parameter file afterwards.
  EXPECT_TRUE(contains(r.console,
                       "\n\n Output data files: \n\n\n  out.1 "
                       "\n\n Error:  cannot write file out.2: " +
                           host_reason("No space left on device", "Disk full") +
                           " \n\n\n Error:  cannot create file out.3: " +
                           host_reason("Is a directory", "Access denied") +
                           " \n\n\n Input parameters written to file:\n\n out.par "))
      << r.console;
  EXPECT_TRUE(ends_with(r.console, failed_run_end));
  // The channel written before the failures keeps its whole content.
  EXPECT_EQ(read_output(dir.file("out.1")), "0.0000000e+000 1.0000000e+000\n");
}

TEST(channel_files, a_complete_run_claims_success) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n");
  EXPECT_TRUE(ends_with(run_chansep(dir, "in.txt out 1 2 2 0\n").console, completed_run_end));
}

// Files of an earlier, longer run are replaced whole: no bytes of theirs
// are left after the new ones.
TEST(channel_files, a_second_run_replaces_longer_files_whole) {
  // The first run writes a thousand lines, so out.1 and out.par are long. The second run writes a
  // single line, and any bytes left over from the first run would show after it.
  temp_dir dir;
  std::string longer;
  for (int p = 0; p < 1000; ++p) longer += std::to_string(p) + " " + std::to_string(p) + " 1\n";
  write_file(dir.file("in.txt"), longer);
  ASSERT_EQ(run_chansep(dir, "in.txt out 1 2 2 0\n").status, 0);
  write_file(dir.file("in.txt"), "1 0 7\n");
  ASSERT_EQ(run_chansep(dir, "in.txt out 1 2 2 0\n").status, 0);
  EXPECT_EQ(read_output(dir.file("out.1")), "0.0000000e+000 7.0000000e+000\n");
  // The parameter file ends with the one-line run's records, so it too was rewritten from its
  // start.
  EXPECT_TRUE(ends_with(read_output(dir.file("out.par")),
                        "\n n=1 lines read\n\n Too few data lines to find a sample rate. \n\n"));
}

}  // namespace
