// Whole runs in this process through the fault-injecting host: one row per
// way a read, create, write or close can fail, with the exit status, what
// the console says and the bytes of every file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "answer_reader.h"
#include "chansep.h"
#include "fault_host.h"
#include "host/console.h"
#include "test_support.h"

namespace {

struct in_process_run {
  int status = -1;
  std::string console;
  std::string errors;  // what went to standard error
};

// Runs run_conversion in `dir` with `answers` on standard input and standard
// output and standard error captured, under `plan`. With `console_to`,
// standard output goes there instead (for instance /dev/full).
in_process_run run_in_process(const temp_dir& dir, const std::string& answers,
                              const fault_plan& plan, const char* console_to = nullptr) {
  write_file(dir.aside("answers"), answers);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::FILE* const in = std::fopen(dir.aside("answers").c_str(), "r");
  std::FILE* const saved_stdin = stdin;
  stdin = in;
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_stdout = dup(STDOUT_FILENO);
  const int saved_stderr = dup(STDERR_FILENO);
  const std::string console_path = console_to != nullptr ? console_to : dir.aside("console");
  const int console = open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(console, STDOUT_FILENO);
  close(console);
  const int errors = open(dir.aside("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(errors, STDERR_FILENO);
  close(errors);

  // A fresh standard input and output for this run: nothing left of the
  // one before.
  forget_pending_answers();
  forget_console_failure();
  set_fault_plan(plan);
  in_process_run r;
  r.status = run_conversion();
  set_fault_plan({});

  __fpurge(stdout);  // what a lost console could not take
  std::clearerr(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  stdin = saved_stdin;
  std::fclose(in);
  std::filesystem::current_path(previous);
  r.console = console_to != nullptr ? std::string() : read_file(dir.aside("console"));
  r.errors = read_file(dir.aside("errors"));
  return r;
}

// Every file in `dir` with its bytes.
std::map<std::string, std::string> files_in(const temp_dir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return files;
}

const std::string input = "h\n1 0 1 2\n2 0.5 2 4\n3 1 3 6\n";
const std::string answers = "in.txt out 2 2 2 1\n";
const std::string out_1 =
    "0.0000000e+000 1.0000000e+000\n5.0000000e-001 2.0000000e+000\n1.0000000e+000 "
    "3.0000000e+000\n";
const std::string out_2 =
    "0.0000000e+000 2.0000000e+000\n5.0000000e-001 4.0000000e+000\n1.0000000e+000 "
    "6.0000000e+000\n";
const std::string par_head =
    "\n Input file = in.txt \n\n Total columns = 3\n\n Skip 1 header lines\n\n\n"
    "___________________________\n\n\n 0. h\n \n\n___________________________\n\n";
const std::string par_three = par_head +
                              "\n n=3 lines read\n\n sample rate =              2 samples/sec "
                              "\n\n";

struct failure_case {
  const char* what;
  fault_plan plan;
  std::string answers;
  int status;
  std::string console_part;
  std::map<std::string, std::string> files;  // every file left, the input included
  const char* console_to = nullptr;          // standard output, when not captured
  std::string errors = {};                   // all that goes to standard error
  std::string content = input;               // of in.txt
};

const std::string par_one =
    par_head + "\n n=1 lines read\n\n Too few data lines to find a sample rate. \n\n";

// The input with a line of 17 MiB as its third line.
std::string with_long_line() {
  std::string content = "h\n1 0 1 2\n2 0.5 ";
  content.append(std::size_t{17} << 20, '5');
  return content + "\n3 1 3 6\n";
}

TEST(failure_paths, each_failure_is_named_and_leaves_what_was_written_before_it) {
  using step = output_step;
  const std::string long_line_input = with_long_line();
  // A time that does not increase: a warning.
  const std::string warned_input = "h\n1 0 1 2\n2 0.5 2 4\n3 0.25 3 6\n";
  const failure_case cases[] = {
      {"nothing fails",
       {},
       answers,
       0,
       "\n n=3 lines read.\n",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", out_1}, {"out.2", out_2}}},
      // "h\n1 0 1 2\n2 0" was read: the cut-off "2 0" is no data line.
      {"a read fails in the middle of a data line",
       {13, EIO},
       answers,
       2,
       "\n n=1 lines read.\n\n\n Error:  reading in.txt failed: Input/output error; the lines "
       "after it were not converted \n",
       {{"in.txt", input},
        {"out.par", par_one},
        {"out.1", "0.0000000e+000 1.0000000e+000\n"},
        {"out.2", "0.0000000e+000 2.0000000e+000\n"}}},
      {"a read fails right after a line feed",
       {20, EIO},
       answers,
       2,
       "\n n=2 lines read.\n\n\n Error:  reading in.txt failed: Input/output error;",
       {{"in.txt", input},
        {"out.par", par_head + "\n n=2 lines read\n\n sample rate =              2 "
                               "samples/sec \n\n"},
        {"out.1", "0.0000000e+000 1.0000000e+000\n5.0000000e-001 2.0000000e+000\n"},
        {"out.2", "0.0000000e+000 2.0000000e+000\n5.0000000e-001 4.0000000e+000\n"}}},
      {"a read fails in the middle of a header line: it is not echoed",
       {1, EIO},
       answers,
       2,
       "\n n=0 lines read.\n\n\n Error:  reading in.txt failed: Input/output error;",
       {{"in.txt", input},
        {"out.par",
         "\n Input file = in.txt \n\n Total columns = 3\n\n Skip 1 header lines\n\n\n"
         "___________________________\n\n\n\n___________________________\n\n"
         "\n n=0 lines read\n\n Too few data lines to find a sample rate. \n\n"},
        {"out.1", ""},
        {"out.2", ""}}},
      {"the parameter file cannot be created",
       {-1, 0, 1, step::create, 0, EACCES},
       answers,
       1,
       "\n\n Error:  cannot create file out.par: Permission denied \n",
       {{"in.txt", input}}},
      {"the parameter file's write fails after 10 bytes",
       {-1, 0, 1, step::write, 10, ENOSPC},
       answers,
       2,
       "samples/sec \n\n\n\n Error:  cannot write file out.par: No space left on device \n",
       {{"in.txt", input},
        {"out.par", par_three.substr(0, 10)},
        {"out.1", out_1},
        {"out.2", out_2}}},
      {"the parameter file's close fails",
       {-1, 0, 1, step::close, 0, EIO},
       answers,
       2,
       "\n\n Error:  cannot close file out.par: Input/output error \n",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", out_1}, {"out.2", out_2}}},
      {"the parameter file's close fails after a column-count error",
       {-1, 0, 1, step::close, 0, EIO},
       "in.txt out 17\n",
       1,
       "\n\n Error:  maximum column limit=17 \n\n\n Error:  cannot close file out.par: "
       "Input/output error \n",
       {{"in.txt", input}, {"out.par", "\n Input file = in.txt \n\n Total columns = 18"}}},
      {"a channel file cannot be created; the next is written",
       {-1, 0, 2, step::create, 0, ENOSPC},
       answers,
       2,
       "\n\n Output data files: \n\n\n\n Error:  cannot create file out.1: No space left on "
       "device \n\n  out.2 ",
       {{"in.txt", input}, {"out.par", par_three}, {"out.2", out_2}}},
      // A link to the input made after the dialogue's check, as by another
      // process: the open file is checked before anything is cut.
      {"the parameter file's name becomes the input before it is created",
       {-1, 0, 1, step::linked_to_input},
       answers,
       1,
       "\n\n Error:  cannot create file out.par: it would replace the input file \n",
       {{"in.txt", input}, {"out.par", input}}},
      {"a channel file's name becomes the input before it is created; the next is written",
       {-1, 0, 2, step::linked_to_input},
       answers,
       2,
       "\n\n Output data files: \n\n\n\n Error:  cannot create file out.1: it would replace "
       "the input file \n\n  out.2 ",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", input}, {"out.2", out_2}}},
      {"a channel file's first write fails",
       {-1, 0, 3, step::write, 0, ENOSPC},
       answers,
       2,
       "\n  out.1 \n\n Error:  cannot write file out.2: No space left on device \n",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", out_1}, {"out.2", ""}}},
      {"a channel file's write fails partway",
       {-1, 0, 2, step::write, 40, EIO},
       answers,
       2,
       "\n\n Error:  cannot write file out.1: Input/output error \n\n  out.2 ",
       {{"in.txt", input},
        {"out.par", par_three},
        {"out.1", out_1.substr(0, 40)},
        {"out.2", out_2}}},
      {"a channel file's close fails",
       {-1, 0, 3, step::close, 0, EIO},
       answers,
       2,
       "\n  out.1 \n\n Error:  cannot close file out.2: Input/output error \n",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", out_1}, {"out.2", out_2}}},
      {"a line longer than 16 MiB ends the reading",
       {},
       answers,
       2,
       "\n n=1 lines read.\n\n\n Error:  line 3 of in.txt is longer than 16 MiB, so in.txt is "
       "probably not a text file; that line and the lines after it were not converted \n",
       {{"in.txt", long_line_input},
        {"out.par", par_one},
        {"out.1", "0.0000000e+000 1.0000000e+000\n"},
        {"out.2", "0.0000000e+000 2.0000000e+000\n"}},
       nullptr,
       "",
       long_line_input},
      {"the answers end before the prefix: nothing is created",
       {},
       "in.txt",
       1,
       "(example:  testdata )\n\n\n Error:  the answers ended before the output filename prefix "
       "\n",
       {{"in.txt", input}}},
      {"standard output on a full disk: the files are written, the run is no success",
       {},
       answers,
       2,
       "",
       {{"in.txt", input}, {"out.par", par_three}, {"out.1", out_1}, {"out.2", out_2}},
       "/dev/full",
       "chansep: the console text could not be written: No space left on device\n"},
      // A lost console outranks a warning: the run is no success.
      {"a run that warned and lost its console ends with status 2",
       {},
       answers,
       2,
       "",
       {{"in.txt", warned_input},
        {"out.par",
         par_head + "\n n=3 lines read\n\n sample rate =              8 samples/sec \n\n"},
        {"out.1",
         "0.0000000e+000 1.0000000e+000\n5.0000000e-001 2.0000000e+000\n2.5000000e-001 "
         "3.0000000e+000\n"},
        {"out.2",
         "0.0000000e+000 2.0000000e+000\n5.0000000e-001 4.0000000e+000\n2.5000000e-001 "
         "6.0000000e+000\n"}},
       "/dev/full",
       "chansep: the console text could not be written: No space left on device\n",
       warned_input},
      {"a lost console keeps the status of a stopped run",
       {},
       "in.txt out 0\n",
       1,
       "",
       {{"in.txt", input}, {"out.par", "\n Input file = in.txt \n\n Total columns = 1"}},
       "/dev/full",
       "chansep: the console text could not be written: No space left on device\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), t.content);
    const in_process_run r = run_in_process(dir, t.answers, t.plan, t.console_to);
    EXPECT_EQ(r.status, t.status);
    EXPECT_TRUE(contains(r.console, t.console_part)) << r.console;
    EXPECT_EQ(r.errors, t.errors);
    const bool complete = t.status == 0;
    if (t.status != 1 && t.console_to == nullptr) {
      EXPECT_TRUE(ends_with(r.console, complete ? completed_run_end : failed_run_end));
    }
    EXPECT_EQ(files_in(dir), t.files);
  }
}

// True when `part` is the start of `whole`. (Files of megabytes are compared
// so: a failing EXPECT_EQ would diff them line by line for minutes.)
bool is_start_of(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

// Failing writes in a channel file of several buffers: the status, the
// message, and the bytes left. A disk that fills up leaves exactly the bytes
// before the limit; a lost write leaves the bytes before the buffer it held,
// whatever the later writes did.
TEST(failure_paths, failing_writes_in_a_file_of_several_buffers) {
  using step = output_step;
  std::string content;
  for (int p = 0; p < 200000; ++p) {
    content += std::to_string(p) + " " + std::to_string(p) + ".5 -1.25e-3\n";
  }
  const std::string one_channel = "in.txt out 1 2 2 0\n";
  temp_dir whole;
  write_file(whole.file("in.txt"), content);
  ASSERT_EQ(run_in_process(whole, one_channel, {}).status, 0);
  const std::string full = read_file(whole.file("out.1"));
  ASSERT_GT(full.size(), std::size_t{5} << 20);  // several buffers

  constexpr long long mib = 1 << 20;
  struct row {
    const char* what;
    step failing;
    long long at;  // the plan's byte
    int error;
  };
  const row rows[] = {
      {"the disk is full from the first byte", step::write, 0, ENOSPC},
      {"the disk fills up inside the first buffer", step::write, 1000, ENOSPC},
      {"the disk fills up inside a later buffer", step::write, 2 * mib + 12345, ENOSPC},
      {"the first buffer is lost", step::lost_write, 10, EIO},
      {"a later buffer is lost, the buffers after it are not written", step::lost_write, mib + 5,
       EIO},
  };
  for (const row& t : rows) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), content);
    const in_process_run r = run_in_process(dir, one_channel, {-1, 0, 2, t.failing, t.at, t.error});
    const std::string left = read_file(dir.file("out.1"));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.console, std::string("\n Error:  cannot write file out.1: ") +
                                        std::strerror(t.error) + " \n"))
        << r.console;
    EXPECT_TRUE(is_start_of(left, full)) << "the file is no start of the whole one";
    if (t.failing == step::write) {
      EXPECT_EQ(left.size(), static_cast<std::size_t>(t.at));
    } else {
      EXPECT_LE(left.size(), static_cast<std::size_t>(t.at));
      EXPECT_GT(left.size() + (std::size_t{1} << 20), static_cast<std::size_t>(t.at));
    }
  }
}

// A read failing in a later buffer of the input, in the middle of a line and
// right after one: the lines before the failure are converted, and the cut
// line is none.
TEST(failure_paths, a_read_failing_in_a_later_buffer) {
  std::string content = "header\n";
  for (int p = 0; p < 200000; ++p) {
    content += std::to_string(p) + " " + std::to_string(p) + ".5 -1.25e-3\n";
  }
  const long long mid_line = (5 << 19) + 7;  // 2.5 MiB and a little
  const long long at_line_end = static_cast<long long>(content.find('\n', 3 << 20)) + 1;
  for (const long long limit : {mid_line, at_line_end}) {
    const auto lines_before = std::count(content.begin(), content.begin() + limit, '\n') - 1;
    SCOPED_TRACE("reads fail from byte " + std::to_string(limit));
    temp_dir dir;
    write_file(dir.file("in.txt"), content);
    const in_process_run r = run_in_process(dir, "in.txt out 1 2 1 1\n", {limit, EIO});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(
        contains(r.console, "\n n=" + std::to_string(lines_before) +
                                " lines read.\n\n\n Error:  reading in.txt failed: "
                                "Input/output error; the lines after it were not converted \n"))
        << r.console.substr(r.console.size() > 1500 ? r.console.size() - 1500 : 0);
    const std::string out_1 = read_file(dir.file("out.1"));
    EXPECT_EQ(static_cast<long long>(std::count(out_1.begin(), out_1.end(), '\n')), lines_before);
  }
}

}  // namespace
