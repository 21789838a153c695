// Whatever the input file or the answers hold, a run ends by itself with a
// known status, in bounded memory, and gives the documented reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

std::string random_bytes(std::size_t size, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

struct hostile_case {
  const char* what;
  std::function<std::string()> content;
  const char* answers;  // after "in.txt out "
  int status;
  const char* console_part;  // must appear in the console
  const char* channel_1;     // expected out.1, or nullptr to check only that it exists
};

TEST(hostile_input, any_bytes_convert_with_a_known_status_in_bounded_memory) {
  const hostile_case cases[] = {
      // Junk draws warnings, and a warned run ends with status 3.
      {"random binary file", [] { return random_bytes(1 << 16, 1); }, "2 2 2 0", 3,
       "\n Program complete. \n", nullptr},
      {"random binary file with header lines", [] { return random_bytes(1 << 16, 2); }, "16 2 1 7",
       3, "\n Program complete. \n", nullptr},
      // A NUL is not whitespace: it ends a number, and a line of one NUL is an
      // index alone, which repeats the previous values.
      {"NUL bytes inside fields and lines",
       [] { return std::string("1 0.5\0x 2\n\0\n2 1\0 3\n", 19); }, "1 2 2 0", 3,
       "\n n=3 lines read.\n",
       "5.0000000e-001 2.0000000e+000\n5.0000000e-001 2.0000000e+000\n"
       "1.0000000e+000 3.0000000e+000\n"},
      // Numbers beyond single precision are written as inf, with a warning.
      {"a field of 5,000 digits", [] { return "1 0 " + std::string(5000, '7') + "\n"; }, "1 2 2 0",
       3,
       "\n n=1 lines read.\n\n Warning:  1 number is beyond single precision (above 3.4e38 in "
       "size), the first on data line 1, and written as inf or -inf. \n",
       "0.0000000e+000            inf\n"},
      {"numbers beyond every range", [] { return std::string("1 0 1e99999 -1e-99999\n"); },
       "2 2 2 0", 3, "\n n=1 lines read.\n", "0.0000000e+000            inf\n"},
      {"nan and inf are not numbers in data", [] { return std::string("1 nan inf\n2 1 -nan\n"); },
       "1 2 2 0", 3, "\n n=2 lines read.\n",
       "0.0000000e+000 0.0000000e+000\n1.0000000e+000 0.0000000e+000\n"},
      {"a million blank lines", [] { return std::string(1000000, '\n') + "1 0 1\n"; }, "1 2 2 0", 0,
       "\n n=1 lines read.\n", "0.0000000e+000 1.0000000e+000\n"},
      {"an empty file", [] { return std::string(); }, "1 2 1 5", 0,
       "\n n=0 lines read.\n\n Too few data lines to find a sample rate. \n", ""},
      {"only carriage returns", [] { return std::string(1000, '\r'); }, "1 2 2 0", 0,
       "\n n=0 lines read.\n", ""},
      {"a header count of two billion", [] { return std::string("h\n1 0 1\n"); },
       "1 2 2 2000000000", 0, "\n n=0 lines read.\n", ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    const std::string content = t.content();
    write_file(dir.file("in.txt"), content);
    const run_result r = run_chansep(dir, std::string("in.txt out ") + t.answers + "\n");
    EXPECT_EQ(r.status, t.status);
    EXPECT_TRUE(contains(r.console, t.console_part)) << r.console;
    if (t.channel_1 != nullptr) {
      EXPECT_EQ(read_output(dir.file("out.1")), t.channel_1);
    } else {
      EXPECT_TRUE(file_exists(dir.file("out.1")));
    }
    EXPECT_EQ(read_file(dir.file("in.txt")), content);
    EXPECT_LT(r.peak_kib, 512 * 1024);
  }
}

// A line longer than 16 MiB ends the reading where it begins: the lines
// before it are converted, the run says which line it was, and memory stays
// bounded however long the line is.
TEST(hostile_input, a_line_longer_than_16_mib_ends_the_reading) {
  struct long_line_case {
    const char* what;
    std::function<std::string()> content;
    const char* answers;  // after "in.txt out "
    const char* console_part;
    const char* channel_1;
  };
  const long_line_case cases[] = {
      {"a 100 MB line of digits first",
       [] {
         std::string c = "1 ";
         c.append(std::size_t{100} * 1000 * 1000, '3');
         return c + " 2\n2 1 5\n";
       },
       "1 2 2 0",
       "\n n=0 lines read.\n\n\n Error:  line 1 of in.txt is longer than 16 MiB, so in.txt is "
       "probably not a text file; that line and the lines after it were not converted \n",
       ""},
      {"a 20 MiB line among normal lines, after a header and a blank line",
       [] {
         std::string c = "title\n1 0 1\n\n2 0.5 ";
         c.append(std::size_t{20} << 20, '7');
         return c + "\n3 1 3\n";
       },
       "1 2 2 1", "\n n=1 lines read.\n\n\n Error:  line 4 of in.txt is longer than 16 MiB",
       "0.0000000e+000 1.0000000e+000\n"},
      {"32 MiB without any line feed", [] { return std::string(std::size_t{32} << 20, 'x'); },
       "1 2 2 0", "\n n=0 lines read.\n\n\n Error:  line 1 of in.txt is longer than 16 MiB", ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), t.content());
    const auto start = std::chrono::steady_clock::now();
    const run_result r = run_chansep(dir, std::string("in.txt out ") + t.answers + "\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.console, t.console_part)) << r.console;
    EXPECT_TRUE(ends_with(r.console, failed_run_end));
    EXPECT_EQ(read_output(dir.file("out.1")), t.channel_1);
    EXPECT_LT(r.peak_kib, 192 * 1024);
  }
}

// Lines of almost 16 MiB, two of them far apart among normal lines: all are
// read, and the reader keeps one buffer of that size, not one for each: the
// run takes no more memory than with one such line (a second large buffer
// would take 16 MiB more).
TEST(hostile_input, long_lines_far_apart_keep_one_large_buffer) {
  const auto peak_with_long_lines = [](int long_lines) {
    temp_dir dir;
    {
      // Written a piece at a time: the run's peak counts the memory it
      // shares with this process when it starts.
      std::string normal;
      for (int p = 0; p < 100000; ++p) normal += std::to_string(p) + " 0.5 1.25e-3\n";
      const std::string blanks(std::size_t{1} << 20, ' ');
      std::ofstream file(dir.file("in.txt"), std::ios::binary);
      const auto put_long_line = [&] {
        file << "7 0.5 3";
        for (int k = 0; k < 15; ++k) file << blanks;
        file << "\n";
      };
      file << normal << normal << normal;
      put_long_line();
      file << normal;
      if (long_lines == 2) {
        put_long_line();
      } else {
        file << normal;
      }
      file << normal;
    }
    const run_result r = run_chansep(dir, "in.txt out 1 2 2 0\n");
    EXPECT_EQ(r.status, 3) << r.console;  // every time is 0.5: a warning
    EXPECT_TRUE(contains(
        r.console, long_lines == 2 ? "\n n=500002 lines read.\n" : "\n n=600001 lines read.\n"))
        << r.console;
    return r.peak_kib;
  };
  const long one = peak_with_long_lines(1);
  const long two = peak_with_long_lines(2);
  EXPECT_LT(two, one + 8L * 1024) << "one long line: " << one << " KiB";
}

// Standard output that takes nothing: a full disk, or a pipe whose reader
// has gone. The files are still written, the run says so on standard error
// and does not claim success; a closed pipe does not end it early.
TEST(hostile_input, a_lost_console_is_reported_and_is_no_success) {
  for (const bool closed_pipe : {false, true}) {
    SCOPED_TRACE(closed_pipe ? "closed pipe" : "full disk");
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n2 1 2\n");
    write_file(dir.aside("answers"), "in.txt out 1 2 2 0\n");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    close(pipe_ends[0]);  // nobody will read
    const pid_t child = start_chansep({}, [&] {
      const int in = open(dir.aside("answers").c_str(), O_RDONLY);
      const int out = closed_pipe ? pipe_ends[1] : open("/dev/full", O_WRONLY);
      const int errors = open(dir.aside("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || errors < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
          dup2(errors, 2) < 0 || chdir(dir.path().c_str()) != 0) {
        _exit(126);
      }
      signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    });
    close(pipe_ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string errors = read_output(dir.aside("errors"));
    const std::string said = "chansep: the console text could not be written: ";
    if (under_runner()) {
      // The Windows C runtime words the reason its own way: under Wine a
      // closed pipe is "Invalid argument".
      EXPECT_EQ(errors.substr(0, said.size()), said);
      EXPECT_TRUE(ends_with(errors, "\n"));
    } else {
      EXPECT_EQ(errors, said + (closed_pipe ? "Broken pipe" : "No space left on device") + "\n");
    }
    EXPECT_EQ(read_output(dir.file("out.1")),
              "0.0000000e+000 1.0000000e+000\n1.0000000e+000 2.0000000e+000\n");
  }
}

// Answers that never end, or one answer of megabytes: each answer is read up
// to its bound, the name or the number is then refused, and the run ends at
// once in little memory.
std::string answers_path;  // standard input, for take_answers_from

void take_answers_from() {
  const int in = open(answers_path.c_str(), O_RDONLY);
  if (in < 0 || dup2(in, STDIN_FILENO) < 0) _exit(126);
}

// Writes `before`, 20 MB of the digit 1, then `after` to `path`, a piece at
// a time: the run's peak counts the memory it shares with this process when
// it starts.
void write_huge_answer(const std::string& path, const char* before, const char* after) {
  std::ofstream file(path, std::ios::binary);
  const std::string piece(std::size_t{1} << 20, '1');
  file << before;
  for (int k = 0; k < 20; ++k) file << piece;
  file << after;
}

TEST(hostile_input, answers_of_any_length_take_bounded_memory) {
  struct answers_case {
    const char* what;
    const char* before;  // the answers before 20 MB of 1s, or nullptr for /dev/zero
    const char* after;
    const char* console_part;
  };
  const answers_case cases[] = {
      {"NUL bytes without end as the input name", nullptr, nullptr,
       "Error:  the input filename is longer than 259 characters"},
      {"a prefix of 20 MB", "in.txt ", " 1 2 2 0\n",
       "Error:  the output filename prefix is longer than 255 characters"},
      {"a column count of 20 MB of digits", "in.txt out ", "\n",
       "Error:  the answer \"1111111111111111111111111111111111111111...\" to \"How many "
       "columns of accelerometer data does the file have?\" is not a number"},
  };
  // What a refused run takes without a long answer: the program's own
  // footprint, which a sanitizer build makes 16 MB and more.
  temp_dir plain;
  write_file(plain.file("in.txt"), "1 0 1\n");
  const long plain_kib = run_chansep(plain, "in.txt out x\n").peak_kib;
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n");
    answers_path = t.before == nullptr ? "/dev/zero" : dir.aside("huge_answers");
    if (t.before != nullptr) write_huge_answer(answers_path, t.before, t.after);
    const auto start = std::chrono::steady_clock::now();
    const run_result r = run_chansep(dir, "", {}, take_answers_from);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.console, t.console_part)) << r.console.substr(0, 2000);
    // The 20 MB are never held: at most 4 MB more than the plain run.
    EXPECT_LT(r.peak_kib, plain_kib + 4 * 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  }
}

// A file-size limit (ulimit -f) is a write failure like any other: each
// file that reaches it is named with the system's reason and keeps its bytes
// before the limit, the others are whole, and the run is no success.
long long size_limit = 0;

void limit_file_size() {
  const rlimit limit{static_cast<rlim_t>(size_limit), static_cast<rlim_t>(size_limit)};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
}

TEST(hostile_input, a_file_size_limit_is_a_write_failure) {
  if (std::getenv("CHANSEP_RUNNER") != nullptr) GTEST_SKIP() << "a POSIX limit";
  std::string content = "t\n";
  for (int p = 0; p < 20000; ++p) {
    content += std::to_string(p) + " " + std::to_string(p) + "e-3 -" + std::to_string(p % 97) +
               ".5 " + std::to_string(p % 13) + "\n";
  }
  const std::string answers = "in.txt out 2 2 2 1\n";
  temp_dir whole;
  write_file(whole.file("in.txt"), content);
  ASSERT_EQ(run_chansep(whole, answers).status, 0);
  size_limit = 300000;  // above the input, the console and the parameter file
  ASSERT_GT(read_file(whole.file("out.1")).size(), static_cast<std::size_t>(size_limit));
  temp_dir dir;
  write_file(dir.file("in.txt"), content);
  const run_result r = run_chansep(dir, answers, {}, limit_file_size);
  EXPECT_EQ(r.status, 2);
  for (const char* name : {"out.1", "out.2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(contains(
        r.console, std::string("\n\n Error:  cannot write file ") + name + ": File too large \n"))
        << r.console;
    const std::string left = read_file(dir.file(name));
    EXPECT_EQ(left.size(), static_cast<std::size_t>(size_limit));
    EXPECT_EQ(left, read_file(whole.file(name)).substr(0, left.size()));
  }
  EXPECT_EQ(read_file(dir.file("out.par")), read_file(whole.file("out.par")));
  EXPECT_TRUE(ends_with(r.console, failed_run_end));
}

// Runs ended by SIGKILL or SIGTERM at 30 random moments, from the dialogue
// to the last channel file: every file left is the start of the one a
// complete run writes (or absent), and the input is unchanged.
TEST(hostile_input, a_run_killed_at_any_moment_leaves_starts_of_its_files) {
  temp_dir shared;
  std::string content;
  for (int p = 0; p < 300000; ++p) {
    content += std::to_string(p) + " " + std::to_string(p) + ".25";
    for (int k = 0; k < 16; ++k) content += " -1.2345678e-01";
    content += "\n";
  }
  write_file(shared.file("in.txt"), content);
  const std::string answers = "in.txt out 16 2 1 0\n";
  std::vector<std::string> names = {"out.par"};
  for (int k = 1; k <= 16; ++k) names.push_back("out." + std::to_string(k));

  const auto start_run = [&](const temp_dir& dir) {
    write_file(dir.aside("answers"), answers);
    std::filesystem::create_hard_link(shared.file("in.txt"), dir.file("in.txt"));
    return start_chansep({}, [&] {
      if (chdir(dir.path().c_str()) != 0 ||
          std::freopen(dir.aside("answers").c_str(), "r", stdin) == nullptr ||
          std::freopen("/dev/null", "w", stdout) == nullptr) {
        _exit(126);
      }
    });
  };
  temp_dir complete;
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(start_run(complete), &status, 0);
  const auto run_time = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> whole;
  whole.reserve(names.size());
  for (const std::string& name : names) whole.push_back(read_file(complete.file(name)));

  std::mt19937_64 rng(20261212);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run_time).count());
  for (int round = 0; round < 30; ++round) {
    const int signal_number = round % 2 == 0 ? SIGKILL : SIGTERM;
    const long long at = moment(rng);
    SCOPED_TRACE(std::string(strsignal(signal_number)) + " after " + std::to_string(at) + " us");
    temp_dir dir;
    const pid_t child = start_run(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(at));
    kill(child, signal_number);
    waitpid(child, &status, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!file_exists(dir.file(names[i]))) continue;
      const std::string left = read_file(dir.file(names[i]));
      EXPECT_TRUE(left.size() <= whole[i].size() && whole[i].compare(0, left.size(), left) == 0)
          << names[i] << " of " << left.size() << " bytes is no start of the complete one";
    }
  }
  EXPECT_TRUE(read_file(shared.file("in.txt")) == content) << "the input changed";
}

}  // namespace
