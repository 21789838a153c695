// Every answer of the dialogue as an option: a question an option answers
// is not asked, and the outputs are the bytes of the same answer piped;
// --batch asks nothing; a value the dialogue would refuse is refused before
// any file is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string recording =
    "idx t x y z\n"
    "1 0.000 0.5 -0.25 1.0\n"
    "2 0.002 0.625 -0.125 0.96875\n"
    "3 0.004 0.75 0.0 1.03125\n"
    "4 0.006 0.5 0.125 1.0\n";

// The outputs of a run with `prefix` in `dir`: three channel files and the
// parameter file.
std::vector<std::string> outputs(const temp_dir& dir, const std::string& prefix) {
  std::vector<std::string> files;
  for (const char* extension : {".1", ".2", ".3", ".par"}) {
    files.push_back(read_output(dir.file(prefix + extension)));
  }
  return files;
}

struct option_case {
  const char* what;
  std::string piped;                   // the answers with options "a": the whole dialogue
  std::vector<std::string> options;    // the options of run "b"
  std::string rest;                    // and the answers piped beside them
  std::vector<std::string> not_asked;  // questions run "b" does not ask
};

TEST(answer_options, give_the_bytes_of_the_same_answers_piped) {
  const option_case cases[] = {
      {"the prefix",
       "in.txt a 3 2 2 1\n",
       {"--prefix=b"},
       "in.txt 3 2 2 1\n",
       {"Enter output filename prefix"}},
      {"the channel count",
       "in.txt a 3 2 2 1\n",
       {"--channels=3"},
       "in.txt b 2 2 1\n",
       {"How many columns", "This file assumes"}},
      {"factors in G per volt, one a channel",
       "in.txt a 3 1 1 1 10 10 100 2 1\n",
       {"--g-per-volt=10,10,100"},
       "in.txt b 3 2 1\n",
       {"Apply a scale factor", "Select input unit", "Enter the scale factor"}},
      {"one factor in mV per G for every channel, millivolts in",
       "in.txt a 3 1 2 2 100 100 100 2 1\n",
       {"--millivolts", "--mv-per-g=100"},
       "in.txt b 3 2 1\n",
       {"Select scale factor format"}},
      {"volts named",
       "in.txt a 3 1 1 2 250 125 1000 2 1\n",
       {"--volts", "--mv-per-g=250,125,1000"},
       "in.txt b 3 2 1\n",
       {"Select input unit"}},
      {"the means removed",
       "in.txt a 3 2 1 1\n",
       {"--remove-means"},
       "in.txt b 3 2 1\n",
       {"Remove mean"}},
      {"the header lines",
       "in.txt a 3 2 2 1\n",
       {"--header-lines=1"},
       "in.txt b 3 2 2\n",
       {"header lines to skip"}},
      {"every answer",
       "in.txt a 3 1 1 1 10 10 100 1 1\n",
       {"--prefix=b", "--channels=3", "--g-per-volt=10,10,100", "--remove-means",
        "--header-lines=1"},
       "in.txt\n",
       {"Enter output filename prefix", "How many columns", "Remove mean"}},
  };
  for (const option_case& t : cases) {
    SCOPED_TRACE(t.what);
    const run_on piped(recording, t.piped);
    ASSERT_EQ(piped.result.status, 0) << piped.result.console;
    const temp_dir& dir = piped.dir;
    const run_result given = run_chansep(dir, t.rest, t.options);
    ASSERT_EQ(given.status, 0) << given.console << given.errors;
    EXPECT_EQ(outputs(dir, "b"), outputs(dir, "a"));
    for (const std::string& question : t.not_asked) {
      EXPECT_FALSE(contains(given.console, question));
    }
  }
}

// --batch with the file: no question; the layout's channels and header
// lines, the prefix beside the input, no scaling, the means kept.
TEST(answer_options, batch_asks_nothing_and_takes_the_defaults) {
  const run_on piped(recording, "in.txt a 3 2 2 1\n");
  const temp_dir& dir = piped.dir;
  const run_result batch = run_chansep(dir, "", {"--batch", "in.txt"});
  ASSERT_EQ(batch.status, 0) << batch.console << batch.errors;
  EXPECT_EQ(outputs(dir, "in"), outputs(dir, "a"));
  for (const char* question : {"Enter output filename prefix", "How many columns",
                               "Apply a scale factor", "Remove mean", "header lines to skip"}) {
    EXPECT_FALSE(contains(batch.console, question));
  }
  // After "--", a name that starts with a hyphen is a file.
  write_file(dir.file("-x.txt"), recording);
  const run_result hyphen = run_chansep(dir, "", {"--batch", "--", "-x.txt"});
  ASSERT_EQ(hyphen.status, 0) << hyphen.console << hyphen.errors;
  EXPECT_EQ(outputs(dir, "-x")[0], outputs(dir, "a")[0]);  // the .par names its input
  EXPECT_TRUE(contains(outputs(dir, "-x")[3], "Input file = -x.txt"));
  // A file without a layout to find is most likely no recording: it stops,
  // touching nothing.
  write_file(dir.file("words.txt"), "hello world\nno numbers here\n");
  const run_result none = run_chansep(dir, "", {"--batch", "words.txt"});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(contains(none.console,
                       "Error:  no layout was found in words.txt: give its layout options "
                       "(chansep --inspect words.txt says what it sees)"));
  EXPECT_FALSE(file_exists(dir.file("words.par")));
  // Layout options, and so no layout to find: the channels the first data
  // line holds.
  std::filesystem::remove(dir.file("in.1"));
  const run_result counted =
      run_chansep(dir, "", {"--batch", "--columns=2-", "--header-lines=1", "in.txt"});
  ASSERT_EQ(counted.status, 0) << counted.console;
  EXPECT_EQ(outputs(dir, "in"), outputs(dir, "a"));
  // With a rate, every field after the index is a channel's.
  const run_result rated = run_chansep(
      dir, "", {"--batch", "--rate=500", "--header-lines=1", "--prefix=rated", "in.txt"});
  ASSERT_EQ(rated.status, 0) << rated.console;
  EXPECT_TRUE(file_exists(dir.file("rated.4")));
  EXPECT_FALSE(file_exists(dir.file("rated.5")));
  // None there: the channel count's option is named.
  const run_result no_count = run_chansep(dir, "", {"--batch", "--delimiter=,", "in.txt"});
  EXPECT_EQ(no_count.status, 1);
  EXPECT_TRUE(contains(no_count.console,
                       "Error:  no channel count was found in in.txt: give it with "
                       "--channels=N"));
}

// A factor list of another length than the channels found stops the run
// before the channel files.
TEST(answer_options, factors_for_another_channel_count_stop_the_run) {
  const run_on run(recording, "", {"--batch", "--g-per-volt=1,2", "in.txt"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(contains(run.result.console,
                       "Error:  2 scale factors for 3 channels: give one, or one a channel"));
  EXPECT_FALSE(file_exists(run.dir.file("in.1")));
}

TEST(answer_options, refuse_values_the_dialogue_would_refuse_before_touching_a_file) {
  struct refusal {
    std::vector<std::string> options;
    const char* problem;
  };
  const refusal cases[] = {
      {{"--channels=17"}, "--channels=17: the channel count must be a whole number from 1 to 16"},
      {{"--channels=0"}, "--channels=0: the channel count must be a whole number from 1 to 16"},
      {{"--channels=2.5"}, "--channels=2.5: the channel count must be a whole number from 1 to 16"},
      {{"--header-lines=-1"},
       "--header-lines=-1: the header line count must be a whole number from 0 to 2147483647"},
      {{"--prefix="}, "--prefix=: the prefix must not be empty"},
      {{"--g-per-volt=10,,100"},
       "--g-per-volt=10,,100: the factors must be numbers, one or one a channel, separated by "
       "commas"},
      {{"--mv-per-g=0"},
       "--mv-per-g=0: the factors must be numbers other than 0, one or one a channel, separated "
       "by commas"},
      {{"--g-per-volt=1", "--mv-per-g=1"},
       "--g-per-volt cannot be combined with --mv-per-g: the factors have one format"},
      {{"--volts", "--millivolts", "--g-per-volt=1"},
       "--volts cannot be combined with --millivolts: the input has one unit"},
      {{"--millivolts"}, "--millivolts needs the factors: --g-per-volt=LIST or --mv-per-g=LIST"},
      {{"--channels=3", "--g-per-volt=1,2"},
       "2 scale factors for 3 channels: give one, or one a channel"},
      {{"--batch"}, "--batch needs a file: chansep --batch FILE"},
      {{"--inspect", "in.txt", "--channels=3"}, "--inspect converts nothing: it takes no answers"},
      {{"--inspect", "in.txt", "--plot"}, "--inspect converts nothing: it draws no picture"},
      {{"--remove-means", "--remove-means"}, "--remove-means is given twice"},
  };
  for (const refusal& t : cases) {
    SCOPED_TRACE(t.problem);
    const run_on run(recording, "in.txt a 3 2 2 1\n", t.options);
    EXPECT_EQ(run.result.status, 1);
    std::string errors = run.result.errors;
    std::erase(errors, '\r');  // standard error's line ends on Windows
    EXPECT_EQ(errors, "chansep: " + std::string(t.problem) + " (see chansep --help)\n");
    EXPECT_EQ(count_files(run.dir.path()), 1);  // in.txt alone
  }
}

}  // namespace

namespace {

// The recordings of a batch, in tests/data/layouts, and the names they are
// copied to.
struct batch_file {
  const char* fixture;
  const char* name;
};

// Several files in one command: each converted as --batch converts it
// alone, its console in its log, a line a file and a count on the console;
// a file that fails does not stop the others; the status ranks the worst.
TEST(several_files, convert_each_and_report_a_line_a_file) {
  const batch_file files[] = {
      {"commas.csv", "commas.csv"},
      {"semicolons.csv", "R&D 50% ^(2).csv"},
      {"commas.csv",
       "Pr\xC3\xBC"
       "fung \xC3\xA4.csv"},
      {"watch_cut.csv", "watch.csv"},
      {"commas.csv", "clash.csv"},  // clash.1 is a folder
      {"words.txt", "words.txt"},
  };
  temp_dir dir;
  std::vector<std::string> arguments = {"--no-wait"};
  for (const batch_file& f : files) {
    write_file(dir.file(f.name), fixture(std::string("layouts/") + f.fixture));
    arguments.emplace_back(f.name);
  }
  std::filesystem::create_directory(dir.file("clash.1"));
  arguments.emplace_back("missing.csv");
  const run_result batch = run_chansep(dir, "", arguments);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.console,
            " chansep: 7 files\n"
            "  commas.csv: converted\n"
            "  R&D 50% ^(2).csv: converted\n"
            "  Pr\xC3\xBC"
            "fung \xC3\xA4.csv: converted\n"
            "  watch.csv: converted with warnings: the last line, line 302 (\"1970-01-03 10:5\"), "
            "holds fewer numbers than asked for and a time unlike the lines before: it looks cut "
            "off as it was written, and was left out.\n"
            "  clash.csv: converted with errors: cannot create file clash.1: " +
                host_reason("Is a directory", "Access denied") +
                "\n"
                "  words.txt: failed: no layout was found in words.txt: give its layout options "
                "(chansep --inspect words.txt says what it sees)\n"
                "  missing.csv: failed: cannot open file missing.csv: " +
                host_reason("No such file or directory", "File not found") +
                "\n"
                " 7 files: 3 converted, 1 with warnings, 1 with errors, 2 failed\n");
  EXPECT_FALSE(file_exists(dir.file("missing.log")));
  EXPECT_FALSE(file_exists(dir.file("words.par")));
  // Each log holds the console of the file's run alone.
  for (const batch_file& f : files) {
    SCOPED_TRACE(f.name);
    const std::string name = f.name;
    const std::string prefix = name.substr(0, name.rfind('.'));
    const std::string log = read_output(dir.file(prefix + ".log"));
    const run_result alone = run_chansep(dir, "", {"--no-wait", "--batch", name});
    EXPECT_EQ(log, alone.console);
  }
}

TEST(several_files, end_with_the_status_of_the_worst_outcome) {
  struct status_case {
    std::vector<std::string> files;
    int status;
  };
  const status_case cases[] = {
      {{"a.csv", "b.csv"}, 0},
      {{"a.csv", "cut.csv"}, 3},
      {{"cut.csv", "clash.csv", "a.csv"}, 2},
      {{"clash.csv", "missing.csv", "cut.csv"}, 1},
  };
  temp_dir dir;
  for (const char* name : {"a.csv", "b.csv", "clash.csv"}) {
    write_file(dir.file(name), fixture("layouts/commas.csv"));
  }
  write_file(dir.file("cut.csv"), fixture("layouts/watch_cut.csv"));
  std::filesystem::create_directory(dir.file("clash.1"));
  for (const status_case& t : cases) {
    std::vector<std::string> arguments = {"--no-wait"};
    arguments.insert(arguments.end(), t.files.begin(), t.files.end());
    SCOPED_TRACE(t.files.front() + " ...");
    EXPECT_EQ(run_chansep(dir, "", arguments).status, t.status);
  }
}

}  // namespace

namespace {

// cmd hands * and ? to the program: chansep.exe expands them itself, in
// name order, and a pattern that matches nothing is named as it is.
TEST(several_files, windows_patterns_become_the_files_they_match) {
  if (!under_runner()) GTEST_SKIP() << "a POSIX shell expands patterns before chansep runs";
  temp_dir dir;
  for (const char* name : {"b.csv", "a.csv", "a.txt"}) {
    write_file(dir.file(name), fixture("layouts/commas.csv"));
  }
  const run_result r = run_chansep(dir, "", {"--no-wait", "*.csv", "none*.dat"});
  EXPECT_EQ(r.status, 1);
  std::string console = r.console;
  std::erase(console, '\r');
  EXPECT_EQ(console,
            " chansep: 3 files\n"
            "  a.csv: converted\n"
            "  b.csv: converted\n"
            "  none*.dat: failed: cannot open file none*.dat: " +
                host_reason("", "Invalid name") +
                "\n"
                " 3 files: 2 converted, 0 with warnings, 0 with errors, 1 failed\n");
}

}  // namespace
