// The whole program, run as a user runs it: answers on standard input, the
// console and every output file compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Each prompt is the exact text written before an answer is read. Expected consoles are built by
// joining these strings, so any change to a prompt's wording or blank lines must be made here too.
const std::string input_prompts =
    "\n\n The input file must be an ASCII text file. \n\n Enter input filename:\n";
const std::string prefix_prompt = "\n\n Enter output filename prefix: (example:  testdata )\n";
// The note about the index and time columns is kept together with the column question, because
// every expected console here shows them together.
const std::string column_prompts =
    "\n This file assumes that the first column is an index \n and that the second column is "
    "time(sec). \n\n\n How many columns of accelerometer data does the file have? \n";
const std::string scale_prompt = "\n\n Apply a scale factor to the data? \n 1=yes 2=no\n";
const std::string unit_prompt = "\n\n Select input unit \n1=volts   2=mV \n";
const std::string format_prompt = "\n\n Select scale factor format \n1=G/volt   2=mV/G \n";
const std::string mean_prompt = "\n\n Remove mean from each channel? \n 1=yes 2=no\n";
const std::string header_prompt = "\n\n Enter the number of header lines to skip. \n";

// The console up to and including the column question, for input `name`.
std::string console_through_columns(const std::string& name) {
  // The order is banner, input prompt, the "opened" line with the name as typed, prefix prompt,
  // then the column question. A caller appends its own error and stop text after this.
  return banner_text() + input_prompts + " File: " + name + " opened. \n" + prefix_prompt +
         column_prompts;
}

// Puts the worked example's input into `dir`.
void put_worked_input(const temp_dir& dir) {
  // The worked example's input, expected console and expected outputs all sit under worked/ in the
  // fixture data.
  write_file(dir.file("run1.txt"), fixture("worked/run1.txt"));
}

// The console is compared to the fixture after as_the_host_says, and the two channel files and the
// parameter file are compared byte for byte to their fixtures. Only two columns are answered, so
// run1.3 must not exist.
void expect_worked_outputs(const temp_dir& dir, const run_result& r) {
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, as_the_host_says(fixture("worked/console.txt")));
  for (const char* name : {"run1.1", "run1.2", "run1.par"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_output(dir.file(name)), fixture(std::string("worked/") + name));
  }
  EXPECT_FALSE(file_exists(dir.file("run1.3")));
}

TEST(dialogue, worked_example_one_answer_per_line) {
  temp_dir dir;
  put_worked_input(dir);
  // Two columns, no scale factor, means removed, two header lines skipped.
  expect_worked_outputs(dir, run_chansep(dir, "run1.txt\nrun1\n2\n2\n1\n2\n"));
}

TEST(dialogue, all_answers_on_one_line_read_the_same) {
  temp_dir dir;
  put_worked_input(dir);
  // The same answers with leading blanks, a tab and no final newline must give identical files.
  // Answers are taken as blank-separated words whatever the line breaks, and the last one needs no
  // newline after it.
  expect_worked_outputs(dir, run_chansep(dir, "  run1.txt run1\t2 2 1 2"));
}

TEST(dialogue, column_count_limits) {
  struct column_case {
    const char* answer;
    const char* total;
    const char* error;  // nullptr: accepted
  };
  // The limits apply to the total, which is the answer plus one: the total must be 2 to 17, so
  // answers 1 to 16 are accepted. The extreme int answers show the total printed one past them,
  // with no wraparound: 2147483647 gives 2147483648.
  const column_case cases[] = {
      {"17", "18", "\n\n Error:  maximum column limit=17 \n"},
      {"2147483647", "2147483648", "\n\n Error:  maximum column limit=17 \n"},
      {"0", "1", "\n\n Error:  minimum column limit=2 \n"},
      {"-3", "-2", "\n\n Error:  minimum column limit=2 \n"},
      {"-2147483648", "-2147483647", "\n\n Error:  minimum column limit=2 \n"},
      {"16", "17", nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    // The line holds sixteen values, so even the largest accepted count has data for every
    // channel.
    const run_on run("1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n",
                     std::string("in.txt out ") + t.answer + " 2 2 0\n");
    const run_result& r = run.result;
    // The total is recorded in the parameter file before the limit check. A refused count
    // therefore leaves exactly these two records and no channel file.
    const std::string records =
        "\n Input file = in.txt \n\n Total columns = " + std::string(t.total);
    if (t.error != nullptr) {
      EXPECT_EQ(r.status, 1);
      // The whole console is compared, so nothing may follow the column question except the error
      // and the stop text.
      EXPECT_EQ(r.console, console_through_columns("in.txt") + t.error + stopped_run_end);
      EXPECT_EQ(run.output("out.par"), records);
      EXPECT_FALSE(file_exists(run.dir.file("out.1")));
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(run.output("out.16"), "0.0000000e+000 1.6000000e+001\n");
      EXPECT_FALSE(file_exists(run.dir.file("out.17")));
    }
  }
}

// An answer that cannot be read stops the run at its question, with status
// 1 and a line that quotes it and names the question; the parameter file
// keeps the records of the answers before it, and no channel file is made.
// The end of the answers still keeps every later value.
TEST(dialogue, an_unreadable_answer_stops_the_run_at_its_question) {
  // The input has one header line, "h". The answers are: two columns, scale yes, volts, G/volt,
  // factors 10 and 20, remove means, skip one header line.
  const std::string input = "h\n1 0 1 2\n2 0.5 2 4\n";
  const std::vector<std::string> answers = {"in.txt", "out", "2",  "1", "1",
                                            "1",      "10",  "20", "1", "1"};
  struct question {
    std::size_t index;  // of its answer in `answers`
    const char* name;
    bool whole;       // takes a whole number
    const char* par;  // the parameter file left when its answer cannot be read
  };
  // Each scale-factor record appears in the parameter file only once its answer has been read. A
  // failure at channel 2's factor therefore leaves factor_1, and a failure at the mean or header
  // question leaves both factors. The unit and format answers add no record.
  const std::string head = "\n Input file = in.txt \n";
  const std::string columns = head + "\n Total columns = 3";
  const std::string factor_1 = columns + "\n Scale factor for channel 1 =             10 (G/volt)";
  const std::string factors = factor_1 + "\n Scale factor for channel 2 =             20 (G/volt)";
  const question questions[] = {
      {2, "How many columns of accelerometer data does the file have?", true, head.c_str()},
      {3, "Apply a scale factor to the data?", true, columns.c_str()},
      {4, "Select input unit", true, columns.c_str()},
      {5, "Select scale factor format", true, columns.c_str()},
      {6, "Enter the scale factor for channel 1 (G/volt):", false, columns.c_str()},
      {7, "Enter the scale factor for channel 2 (G/volt):", false, factor_1.c_str()},
      {8, "Remove mean from each channel?", true, factors.c_str()},
      {9, "Enter the number of header lines to skip.", true, factors.c_str()},
  };
  struct answer_kind {
    const char* what;
    std::string typed;
    std::string quoted;
    bool whole_only;  // an answer only a whole-number question refuses
    const char* is_not;
  };
  // The refusal quotes the answer with a control byte shown as '?' and cuts it to 40 characters
  // followed by "...". Here that is '?' and 39 w's out of the 51 bytes typed.
  const answer_kind kinds[] = {
      {"a word", "yes", "yes", false, "a number"},
      {"a number followed by text", "10,2", "10,2", false, "a number"},
      {"a D exponent", "2d3", "2d3", false, "a number"},
      {"a real where a whole number is asked", "1.5", "1.5", true, "a whole number"},
      {"a long answer with a control byte", std::string(1, '\x01').append(50, 'w'),
       std::string(1, '?').append(39, 'w').append("..."), false, "a number"},
  };
  for (const question& q : questions) {
    for (const answer_kind& k : kinds) {
      // A real such as 1.5 is a valid scale factor, so it is tried only at the questions that want
      // a whole number.
      if (k.whole_only && !q.whole) continue;
      SCOPED_TRACE(std::string(q.name) + ": " + k.what);
      temp_dir dir;
      write_file(dir.file("in.txt"), input);
      std::string typed;
      // The bad answer replaces its question's answer and every later answer is still typed. The
      // run must stop at the bad answer even though more answers follow.
      for (std::size_t i = 0; i < answers.size(); ++i) {
        typed += (i == q.index ? k.typed : answers[i]) + " ";
      }
      const run_result r = run_chansep(dir, typed + "\n");
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(ends_with(r.console, "\n\n Error:  the answer \"" + k.quoted + "\" to \"" +
                                           q.name + "\" is not " + k.is_not + " \n" +
                                           stopped_run_end))
          << r.console;
      // The parameter file holds exactly the records from the answers before the failing one,
      // nothing more.
      EXPECT_EQ(read_output(dir.file("out.par")), q.par);
      EXPECT_FALSE(file_exists(dir.file("out.1")));
    }
  }
}

TEST(dialogue, missing_input_file_stops_before_any_file_is_made) {
  temp_dir dir;
  // The console shows the "Failed to open" line and then the error with the host's reason. The
  // folder stays empty, so not even the parameter file is made.
  const run_result r = run_chansep(dir, "nope.txt run1 2 2 2 0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console,
            banner_text() + input_prompts +
                " Failed to open file: nope.txt \n\n Error:  cannot open file nope.txt: " +
                host_reason("No such file or directory", "File not found") + " \n" +
                stopped_run_end);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(dialogue, input_that_is_a_directory_does_not_open) {
  temp_dir dir;
  std::filesystem::create_directory(dir.file("folder"));
  const run_result r = run_chansep(dir, "folder run1 2 2 2 0\n");
  EXPECT_EQ(r.status, 1);
  // A folder given as the input fails like a missing file, with whatever reason the host gives.
  EXPECT_EQ(r.console, banner_text() + input_prompts +
                           " Failed to open file: folder \n\n Error:  cannot open file folder: " +
                           host_reason("Is a directory", "Access denied") + " \n" +
                           stopped_run_end);
  EXPECT_FALSE(file_exists(dir.file("run1.par")));
}

TEST(dialogue, names_longer_than_their_fields_are_refused) {
  temp_dir dir;
  // 260 characters is one past the input limit of 259, and the later 256 p's are one past the
  // prefix limit of 255. The answers after an over-long name are never read.
  const std::string long_name(260, 'n');
  run_result r = run_chansep(dir, long_name + " run1 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, banner_text() + input_prompts +
                           "\n\n Error:  the input filename is longer than 259 characters \n" +
                           stopped_run_end);

  write_file(dir.file("in.txt"), "1 0 1\n");
  r = run_chansep(dir, "in.txt " + std::string(256, 'p') + " 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console,
            banner_text() + input_prompts + " File: in.txt opened. \n" + prefix_prompt +
                "\n\n Error:  the output filename prefix is longer than 255 characters \n" +
                stopped_run_end);
  // After the over-long prefix only in.txt remains: the parameter file was not created.
  EXPECT_EQ(count_files(dir.path()), 1);
}

// A name in double quotes may hold blanks, as Windows paths and dragged
// files do; the quotes are no part of it. A quote its line does not close
// stops the run before any file is made.
TEST(dialogue, names_in_double_quotes) {
  struct quote_case {
    const char* what;
    const char* answers;
    int status;
    const char* channel_file;  // made by the run, or nullptr
    const char* error;         // the console's end, or nullptr
  };
  // In the second case the answers come on separate lines and the prefix names an existing folder
  // with a blank in its name. When the run is refused, the error quotes the answer as typed,
  // quotes included. With an unclosed quote it shows the rest of the line, without the carriage
  // return before the newline.
  const quote_case cases[] = {
      {"input and prefix with blanks", "\"run 1.txt\" \"lab out\" 1 2 2 0\n", 0, "lab out.1",
       nullptr},
      {"a prefix in a folder with a blank", "\"run 1.txt\"\n\"sub dir/out\"\n1 2 2 0\n", 0,
       "sub dir/out.1", nullptr},
      {"quotes around a name without blanks", "\"run 1.txt\" \"plain\" 1 2 2 0\n", 0, "plain.1",
       nullptr},
      {"text right after the closing quote", "\"run 1.txt\" \"plain\"1 2 2 0\n", 1, nullptr,
       "\n\n Error:  the output filename prefix \"\"plain\"1\" goes on after its closing quote \n"},
      {"an unclosed quote around the input name", "\"run 1.txt out 1 2 2 0\n", 1, nullptr,
       "\n\n Error:  the input filename \"run 1.txt out 1 2 2 0 opens a double quote that its line "
       "does not close \n"},
      {"an unclosed quote around the prefix", "\"run 1.txt\" \"lab out\r\n1 2 2 0\n", 1, nullptr,
       "\n\n Error:  the output filename prefix \"lab out opens a double quote that its line does "
       "not close \n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("run 1.txt"), "1 0 1\n2 0.5 3\n");
    std::filesystem::create_directory(dir.file("sub dir"));
    const run_result r = run_chansep(dir, t.answers);
    EXPECT_EQ(r.status, t.status) << r.console;
    if (t.channel_file != nullptr) {
      EXPECT_EQ(read_output(dir.file(t.channel_file)),
                "0.0000000e+000 1.0000000e+000\n5.0000000e-001 3.0000000e+000\n");
      EXPECT_TRUE(contains(r.console, " File: run 1.txt opened. \n"));
      std::string par = t.channel_file;
      // The parameter file's name is the channel file's name with its final "1" replaced by "par".
      par.replace(par.size() - 1, 1, "par");
      const std::string record = "\n Input file = run 1.txt \n\n Total columns";
      EXPECT_EQ(read_output(dir.file(par)).substr(0, record.size()), record);
    } else {
      EXPECT_TRUE(ends_with(r.console, t.error + stopped_run_end)) << r.console;
      EXPECT_EQ(count_files(dir.path()),
                2);  // the input and the folder: nothing made
    }
  }
}

// A file on the command line (typed, or dropped on the program) answers the
// first question; a relative prefix then names files from its folder (a
// drop's current folder is no place of the user's), an absolute one where
// it says, and the console lists them with their folder. Options may stand
// before or after the file.
TEST(dialogue, a_file_on_the_command_line_answers_the_first_question) {
  struct file_case {
    const char* what;
    std::vector<std::string> arguments;
    const char* answers;
    const char* channel_file;  // where channel 1 goes
    const char* listed;        // as the console lists it
  };
  // A space inside the argument is part of the one file name. A relative prefix that holds a
  // folder is taken from the input's folder, not the current one. The top-level results folder
  // also exists, so a wrong choice would still succeed but write to the wrong place.
  const file_case cases[] = {
      {"a prefix without a folder: beside the input",
       {"lab data/run 1.txt"},
       "out 1 2 2 0\n",
       "lab data/out.1",
       "\n  lab data/out.1 \n"},
      {"options before and after it",
       {"--no-wait", "lab data/run 1.txt", "--max-lines=5"},
       "out 1 2 2 0\n",
       "lab data/out.1",
       "\n  lab data/out.1 \n"},
      {"a prefix with a folder: from the input's",
       {"lab data/run 1.txt"},
       "results/out 1 2 2 0\n",
       "lab data/results/out.1",
       "\n  lab data/results/out.1 \n"},
      {"an input in this folder", {"run.txt"}, "out 1 2 2 0\n", "out.1", "\n  out.1 \n"},
  };
  // An absolute prefix: there.
  {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("lab data"));
    write_file(dir.file("lab data/run 1.txt"), "1 0 1\n2 0.5 3\n");
    const std::string absolute = dir.file("elsewhere");
    // The argument answers the input question, so the answers start at the prefix. The quotes keep
    // the absolute path as one answer whatever it holds.
    const run_result r = run_chansep(dir, "\"" + absolute + "\" 1 2 2 0\n", {"lab data/run 1.txt"});
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(read_output(absolute + ".1"),
              "0.0000000e+000 1.0000000e+000\n5.0000000e-001 3.0000000e+000\n");
  }
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    std::filesystem::create_directory(dir.file("lab data"));
    std::filesystem::create_directory(dir.file("results"));
    std::filesystem::create_directory(dir.file("lab data/results"));
    write_file(dir.file("lab data/run 1.txt"), "1 0 1\n2 0.5 3\n");
    write_file(dir.file("run.txt"), "1 0 1\n2 0.5 3\n");
    const run_result r = run_chansep(dir, t.answers, t.arguments);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(read_output(dir.file(t.channel_file)),
              "0.0000000e+000 1.0000000e+000\n5.0000000e-001 3.0000000e+000\n");
    EXPECT_TRUE(contains(r.console, t.listed));
    // The input prompt is still printed, followed directly by the "File:" line for the name taken
    // from the command line.
    EXPECT_TRUE(contains(r.console, input_prompts + " File: "));
  }
}

// Names that name no file stop the run before any file is made: an empty
// one, a prefix that is a folder, text after a closing quote, and on
// Windows a device's name.
TEST(dialogue, names_that_name_no_file_are_refused) {
  struct refused_case {
    const char* what;
    std::vector<std::string> arguments;
    std::string answers;
    std::string error;
  };
  // "" typed as an answer and an empty argument on the command line both count as an empty input
  // name. "sub/" names the folder created below, not the start of a file name.
  std::vector<refused_case> cases = {
      {"an empty input name", {}, "\"\" out 1 2 2 0\n", "the input filename is empty"},
      {"an empty input name on the command line",
       {""},
       "out 1 2 2 0\n",
       "the input filename is empty"},
      {"an empty prefix", {}, "in.txt \"\" 1 2 2 0\n", "the output filename prefix is empty"},
      {"a prefix that is a folder",
       {},
       "in.txt sub/ 1 2 2 0\n",
       "the output filename prefix \"sub/\" names a folder, not the start of a file name"},
      {"text after a closing quote",
       {},
       "\"in.txt\"x out 1 2 2 0\n",
       "the input filename \"\"in.txt\"x\" goes on after its closing quote"},
  };
  // The device cases are added only when under_runner() holds. They include a name with an
  // extension and one under a folder written with a backslash, and the input name "con" given on
  // the command line.
  if (under_runner()) {
    for (const char* device : {"nul", "aux.txt", "COM1", "sub\\lpt9.csv"}) {
      cases.push_back({device,
                       {},
                       std::string("in.txt ") + device + " 1 2 2 0\n",
                       std::string("the output filename prefix \"") + device +
                           "\" is the name of a device, not of a file"});
    }
    cases.push_back({"a device as the input",
                     {"con"},
                     "out 1 2 2 0\n",
                     "the input filename \"con\" is the name of a device, not of a file"});
  }
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    std::filesystem::create_directory(dir.file("sub"));
    write_file(dir.file("in.txt"), "1 0 1\n");
    const run_result r = run_chansep(dir, t.answers, t.arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ends_with(r.console, "\n\n Error:  " + t.error + " \n" + stopped_run_end));
    EXPECT_EQ(count_files(dir.path()), 2);  // the input and the folder: nothing made
  }
}

// A byte-order mark that starts the answers, as Notepad saves a file in
// UTF-8, is no part of the first answer.
TEST(dialogue, a_byte_order_mark_before_the_answers_is_skipped) {
  // EF BB BF is the UTF-8 byte-order mark. It must be dropped so that the first answer reads as
  // in.txt.
  const run_on run("1 0 1\n2 0.5 3\n", "\xEF\xBB\xBFin.txt out 1 2 2 0\n");
  EXPECT_EQ(run.result.status, 0) << run.result.console;
  EXPECT_EQ(run.output("out.1"), "0.0000000e+000 1.0000000e+000\n5.0000000e-001 3.0000000e+000\n");
}

// Answers that end at any question: each later question keeps its initial
// value (0, or 1.0 for a factor), and only a missing name or column count
// stops the run.
TEST(dialogue, answers_that_end_early_keep_every_later_value) {
  const std::string content = "1 0 1 2\n2 0.5 3 4\n";
  // The full answers are: two columns, scale yes, millivolts, G/volt, factors 100 and 200, remove
  // means, no header lines. Each case cuts them after its first `kept` answers.
  const std::string answers[] = {"in.txt", "out", "2", "1", "2", "1", "100", "200", "1", "0"};
  const auto out_1 = [](double first, double second) {
    return "0.0000000e+000 " + exponent_14_text(first) + "\n5.0000000e-001 " +
           exponent_14_text(second) + "\n";
  };
  struct ending_case {
    std::size_t kept;  // answers given, from the first
    int status;
    std::string console_end;  // the whole console, or its end after a completed run
    std::string out_1;        // "" when no channel file is written
  };
  const std::string through_columns = console_through_columns("in.txt");
  // Cutting off the name or the prefix stops the run with a note of which answer was missing. With
  // two answers, the missing column count reads as 0, giving a total of 1, which is below the
  // minimum. From three answers on, the run completes with the initial values standing in for the
  // missing answers.
  const ending_case cases[] = {
      {0, 1,
       banner_text() + input_prompts +
           " Failed to open file:  \n\n Error:  the answers ended before the input filename \n" +
           stopped_run_end,
       ""},
      {1, 1,
       banner_text() + input_prompts + " File: in.txt opened. \n" + prefix_prompt +
           "\n\n Error:  the answers ended before the output filename prefix \n" + stopped_run_end,
       ""},
      {2, 1, through_columns + "\n\n Error:  minimum column limit=2 \n" + stopped_run_end, ""},
      // No scaling, no means, no header lines.
      {3, 0,
       scale_prompt + mean_prompt + header_prompt + "\n\n Reading input data......\n\n n=2 lines",
       out_1(1, 3)},
      // Volts, mV per G, and each factor 1 mV/G: 1000 G per volt.
      {4, 0, completed_run_end, out_1(1000, 3000)},
      {5, 0, completed_run_end, out_1(1, 3)},  // millivolts
      // G per volt, each 1: a factor of 0.001 in single precision.
      {6, 0, completed_run_end, out_1(0.001, 3 * static_cast<double>(0.001f))},
      {7, 0, completed_run_end, out_1(0.1, 0.3)},    // channel 1: 100 G per volt
      {8, 0, completed_run_end, out_1(0.1, 0.3)},    // channel 2: 200 G per volt
      {9, 0, completed_run_end, out_1(-0.1, 0.1)},   // means removed
      {10, 0, completed_run_end, out_1(-0.1, 0.1)},  // every answer
  };
  for (const auto& t : cases) {
    std::string typed;
    // The kept answers are joined by blanks with no newline, so the input ends right after the
    // last of them.
    for (std::size_t i = 0; i < t.kept; ++i) typed += answers[i] + " ";
    SCOPED_TRACE("answers: " + typed);
    const run_on run(content, typed);
    EXPECT_EQ(run.result.status, t.status);
    if (t.status == 0) {
      // For a completed run, console_end is a piece that must appear somewhere in the console, and
      // the console must also end with the completed-run text. For a stopped run the whole console
      // is compared.
      EXPECT_TRUE(contains(run.result.console, t.console_end));
      EXPECT_TRUE(ends_with(run.result.console, completed_run_end));
    } else {
      EXPECT_EQ(run.result.console, t.console_end);
    }
    // The input file keeps its bytes in every case, including runs that stop early.
    EXPECT_EQ(read_file(run.dir.file("in.txt")), content);
    if (t.out_1.empty()) {
      EXPECT_FALSE(file_exists(run.dir.file("out.1")));
    } else {
      EXPECT_EQ(run.output("out.1"), t.out_1);
    }
  }
}

// --help, --version and the layout options; anything the command line cannot
// mean is refused in one line before any file is touched.
TEST(command_line, help_version_and_refused_arguments) {
  struct argument_case {
    std::vector<std::string> arguments;
    int status;
    const char* console_start;
    const char* errors;
  };
  // Help and version print to the console and exit 0, and help takes precedence over other valid
  // options. After "--", "-h" is a second file, so a.txt and -h form a batch of two that fails to
  // open. Every refusal exits 1 with an empty console and one error line ending with a pointer to
  // --help. The option bounds are: rate 0.001 to 1000000000 Hz, line counts 1 to 100000000 written
  // as whole numbers, delimiter only , ; or tab, and a limited set of time units.
  const argument_case cases[] = {
      {{"--version"}, 0, "chansep 1.1\n", ""},
      {{"--help"}, 0, "chansep 1.1: splits one ASCII recording", ""},
      {{"--no-index", "--help"}, 0, "chansep 1.1: splits one ASCII recording", ""},
      {{"-h"}, 0, "chansep 1.1: splits one ASCII recording", ""},
      // After "--", -h is a file's name: two files make a batch.
      {{"a.txt", "--no-wait", "--", "-h"},
       1,
       " chansep: 2 files\n  a.txt: failed: cannot open",
       ""},
      {{"a.txt", "b.txt", "--prefix=x"},
       1,
       "",
       "chansep: --prefix cannot be combined with several files: each file's outputs go beside it "
       "(see chansep --help)\n"},
      {{"--inspect", "a.txt", "b.txt"},
       1,
       "",
       "chansep: --inspect takes one file (see chansep --help)\n"},
      {{"--no-index", "--index"}, 1, "", "chansep: unknown option --index (see chansep --help)\n"},
      {{"--no-index", "--no-index"},
       1,
       "",
       "chansep: --no-index is given twice (see chansep --help)\n"},
      {{"--rate=100", "--rate=200"},
       1,
       "",
       "chansep: --rate is given twice (see chansep --help)\n"},
      {{"--rate"},
       1,
       "",
       "chansep: --rate needs a value, as in --rate=1000 (see chansep --help)\n"},
      {{"--no-index=1"}, 1, "", "chansep: --no-index takes no value (see chansep --help)\n"},
      {{"--rate=0"},
       1,
       "",
       "chansep: --rate=0: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--rate=-50"},
       1,
       "",
       "chansep: --rate=-50: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--rate=1e999"},
       1,
       "",
       "chansep: --rate=1e999: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--rate=10kHz"},
       1,
       "",
       "chansep: --rate=10kHz: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--rate="},
       1,
       "",
       "chansep: --rate=: the rate must be a number of hertz from 0.001 to 1000000000 (see chansep "
       "--help)\n"},
      {{"--max-lines=0"},
       1,
       "",
       "chansep: --max-lines=0: the line count must be a whole number from 1 to 100000000 (see "
       "chansep --help)\n"},
      {{"--max-lines=100000001"},
       1,
       "",
       "chansep: --max-lines=100000001: the line count must be a whole number from 1 to "
       "100000000 (see chansep --help)\n"},
      {{"--max-lines=2.5e6"},
       1,
       "",
       "chansep: --max-lines=2.5e6: the line count must be a whole number from 1 to 100000000 "
       "(see chansep --help)\n"},
      {{"--max-lines=99999999999999"},
       1,
       "",
       "chansep: --max-lines=99999999999999: the line count must be a whole number from 1 to "
       "100000000 (see chansep --help)\n"},
      {{"--max-lines"},
       1,
       "",
       "chansep: --max-lines needs a value, as in --max-lines=5000000 (see chansep --help)\n"},
      {{"--max-lines=5", "--max-lines=6"},
       1,
       "",
       "chansep: --max-lines is given twice (see chansep --help)\n"},
      {{"--delimiter=|"},
       1,
       "",
       "chansep: --delimiter=|: the delimiter must be , ; or tab (see chansep --help)\n"},
      {{"--delimiter"},
       1,
       "",
       "chansep: --delimiter needs a value, as in --delimiter=, (see chansep --help)\n"},
      {{"--decimal-comma", "--delimiter=,"},
       1,
       "",
       "chansep: --decimal-comma cannot be combined with --delimiter=,: a comma cannot both "
       "separate fields and mark decimals (see chansep --help)\n"},
      // Rates whose times would be inf or 0 after the first line.
      {{"--rate=1e-320"},
       1,
       "",
       "chansep: --rate=1e-320: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--rate=1e300"},
       1,
       "",
       "chansep: --rate=1e300: the rate must be a number of hertz from 0.001 to 1000000000 (see "
       "chansep --help)\n"},
      {{"--time-unit=min"},
       1,
       "",
       "chansep: --time-unit=min: the unit must be s, ms, us, ns or d (see chansep --help)\n"},
      {{"--time-unit"},
       1,
       "",
       "chansep: --time-unit needs a value, as in --time-unit=ms (see chansep --help)\n"},
      {{"--relative-time=1"},
       1,
       "",
       "chansep: --relative-time takes no value (see chansep --help)\n"},
      {{"--time-unit=s", "--rate=100"},
       1,
       "",
       "chansep: --time-unit cannot be combined with --rate=HZ: with a rate the lines hold no "
       "time (see chansep --help)\n"},
      {{"--rate=100", "--relative-time"},
       1,
       "",
       "chansep: --relative-time cannot be combined with --rate=HZ: with a rate the lines hold no "
       "time (see chansep --help)\n"},
      {{"--interval=0.001", "--rate=100"},
       1,
       "",
       "chansep: --interval cannot be combined with --rate: the interval gives the rate (see "
       "chansep --help)\n"},
      {{"--interval=0.001", "--relative-time"},
       1,
       "",
       "chansep: --relative-time cannot be combined with --interval=S: with an interval the lines "
       "hold no time (see chansep --help)\n"},
      {{"--interval=2000"},
       1,
       "",
       "chansep: --interval=2000: the interval must be a number of seconds from 0.000000001 to "
       "1000 (see chansep --help)\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.arguments[0]);
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n");
    // Answers are supplied even though none should be read. The file count at the end shows that
    // no dialogue ran.
    const run_result r = run_chansep(dir, "in.txt out 1 2 2 0\n", t.arguments);
    EXPECT_EQ(r.status, t.status);
    // Only the start of the console is compared, so the long help text need not be copied.
    // --version alone is compared whole.
    EXPECT_EQ(r.console.substr(0, std::string(t.console_start).size()), t.console_start);
    if (t.arguments.size() == 1 && t.arguments[0] == "--version") {
      EXPECT_EQ(r.console, t.console_start);
    }
    if (t.arguments.size() == 1 && t.arguments[0] == "--help") {
      // host_reason picks between the two spellings of the piped example for the host. The help
      // must also mention the README, the exit status, and several options with their examples.
      const std::string example =
          host_reason("printf 'shaker.txt shaker 3 1 1 1 10 10 100 1 2\\n' | chansep",
                      "echo shaker.txt shaker 3 1 1 1 10 10 100 1 2| chansep.exe");
      for (const std::string& part :
           {example, std::string("README"), std::string("Exit status: 0"),
            std::string("the number of header lines"), std::string("--no-index"),
            std::string("--rate=10000"), std::string("--delimiter=,"), std::string("0,914018")}) {
        EXPECT_TRUE(contains(r.console, part)) << part;
      }
    }
    if (!crlf_text()) {
      EXPECT_EQ(r.errors, t.errors);
    }
    EXPECT_EQ(count_files(dir.path()),
              1);  // no dialogue ran: nothing but the input
  }
}

// The man page and --help name the same options.
TEST(command_line, the_man_page_names_every_option_of_the_help) {
  temp_dir dir;
  const std::string help = run_chansep(dir, "", {"--help"}).console;
  // The man page is found relative to the test data folder.
  std::string man = read_file(std::string(CHANSEP_TEST_DATA) + "/../../docs/chansep.1");
  // roff writes each hyphen as \-. Erasing the backslash turns "\-\-rate" into "--rate". The
  // search goes on from the same position, which now holds the hyphen.
  for (std::size_t at = man.find("\\-"); at != std::string::npos; at = man.find("\\-", at)) {
    man.erase(at, 1);  // roff writes a hyphen as \-
  }
  std::size_t options = 0;
  // Each help line that lists an option starts with two blanks and "--". The option's name runs up
  // to the first blank, "=" or newline, so "--rate=HZ" gives "--rate".
  for (std::size_t at = help.find("  --"); at != std::string::npos;
       at = help.find("  --", at + 1)) {
    const std::size_t end = help.find_first_of(" =\n", at + 2);
    const std::string option = help.substr(at + 2, end - at - 2);
    SCOPED_TRACE(option);
    EXPECT_TRUE(contains(man, option));
    ++options;
  }
  // Requiring at least nine options guards against a help layout in which the scan finds none and
  // the loop checks nothing.
  EXPECT_GE(options, 9u);
}

// The prefix may name folders, up to 255 characters in all.
TEST(dialogue, prefixes_with_folders) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n");
  std::filesystem::create_directories(dir.file("results/2026-11-30"));
  std::string deep;
  // Four folder levels of 60 letters plus a slash each make 244 characters. Eleven z's then bring
  // the prefix to exactly 255, the longest accepted.
  for (int level = 0; level < 4; ++level)
    deep += std::string(60, static_cast<char>('a' + level)) + "/";
  std::filesystem::create_directories(dir.file(deep));
  const std::string longest = deep + std::string(255 - deep.size(), 'z');
  // A short prefix into a nested folder and the longest allowed prefix must each give a channel
  // file and a parameter file in their folder.
  for (const std::string& prefix : {std::string("results/2026-11-30/drop12"), longest}) {
    SCOPED_TRACE(prefix.size());
    const run_result r = run_chansep(dir, "in.txt " + prefix + " 1 2 2 0\n");
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(read_output(dir.file(prefix + ".1")), "0.0000000e+000 1.0000000e+000\n");
    EXPECT_TRUE(file_exists(dir.file(prefix + ".par")));
  }
}

}  // namespace
