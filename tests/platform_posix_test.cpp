// The console behaviour on a real terminal: a pseudo-terminal stands in for
// the user's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/platform.h"
#include "test_support.h"

namespace {

// Reads from the terminal's master side until `wanted` has appeared in
// `seen` or `seconds` have passed. False on timeout or when the child ends.
bool read_until(int master, std::string& seen, const std::string& wanted, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (seen.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) return false;
    seen.append(chunk, static_cast<std::size_t>(got));
  }
  return true;
}

// Starts `command` in `dir` on a new pseudo-terminal, whose master side is
// put in `master`; it is ended after 120 s and dumps no core. Returns the
// child's process id, or -1.
pid_t start_on_terminal(const temp_dir& dir, int& master, std::vector<std::string> command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child != 0) return child;
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (chdir(dir.path().c_str()) != 0) _exit(126);
  alarm(120);
  execv(argv[0], argv.data());
  _exit(127);
}

void write_all(int fd, const std::string& text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Waits up to 20 s for the terminal behind `master` to turn raw.
termios wait_until_raw(int master) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  termios mode{};
  while (tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO) != 0 &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(1000);
  }
  return mode;
}

TEST(terminal, prompts_show_before_answers_and_one_key_ends_the_run) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n2 1 2\n");
  const std::string script =
      "stty -g > ../before; " + program_shell_command() + "; s=$?; stty -g > ../after; exit $s";
  int master = -1;
  const pid_t child = start_on_terminal(dir, master, {"/bin/sh", "-c", script});
  ASSERT_GE(child, 0);
  std::string seen;
  // Nothing has been typed yet: the prompt must already be on the terminal.
  EXPECT_TRUE(read_until(master, seen, "Enter input filename:\r\n", 20)) << seen;
  write_all(master, "in.txt\n");
  EXPECT_TRUE(read_until(master, seen, "(example:  testdata )\r\n", 20)) << seen;
  write_all(master, "out 1 2 2 0\n");
  EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 20)) << seen;
  // The message comes just before the terminal turns raw: wait for that.
  const termios mode = wait_until_raw(master);
  EXPECT_EQ(mode.c_lflag & (ECHO | ICANON | ISIG), 0u) << "the key wait is not raw";
  const std::size_t before_key = seen.size();
  write_all(master, "q");                         // one key, no Enter
  read_until(master, seen, "never printed", 10);  // until the child closes the terminal
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(seen.find('q', before_key), std::string::npos) << "the key was echoed";
  const std::string settings_before = read_file(dir.aside("before"));
  EXPECT_FALSE(settings_before.empty());
  EXPECT_EQ(read_file(dir.aside("after")), settings_before);
  EXPECT_EQ(read_output(dir.file("out.1")),
            "0.0000000e+000 1.0000000e+000\n1.0000000e+000 2.0000000e+000\n");
}

// The key wait happens only where its prompt is seen: with standard output
// on the terminal, after a completed run and after one an error stopped,
// and never with --no-wait or with the output in a file.
TEST(terminal, the_key_wait_only_where_its_prompt_is_seen) {
  struct wait_case {
    const char* what;
    const char* answers;
    const char* arguments;
    const char* redirect;
    bool waits;
    int status;
    const char* console_end;  // the terminal's text at the end, when on it
  };
  const wait_case cases[] = {
      {"piped answers, output on the terminal", "in.txt out 1 2 2 0", "", "", true, 0,
       "Program complete. \r\n Press any key to exit."},
      {"output in a file", "in.txt out 1 2 2 0", "", "> log", false, 0, ""},
      {"--no-wait", "in.txt out 1 2 2 0", "--no-wait", "", false, 0,
       "Program complete. \r\n Press any key to exit."},
      {"a stopped run waits after its error", "nosuch.txt", "", "", true, 1,
       "Error:  cannot open file nosuch.txt: No such file or directory \r\n\r\n Press any key "
       "to exit."},
      {"a stopped run, output in a file", "nosuch.txt", "", "> log", false, 1, ""},
      {"a stopped run with --no-wait", "1.txt out 0", "--no-wait", "", false, 1,
       "Error:  minimum column limit=2 \r\n\r\n Press any key to exit."},
      {"a quoted name with a blank, as a dragged file", "\"run 1.txt\" out 1 2 2 0", "", "", true,
       0, "Program complete. \r\n Press any key to exit."},
      {"an unclosed quote", "\"run 1.txt out 1 2 2 0", "", "", true, 1,
       "opens a double quote that its line does not close \r\n\r\n Press any key to exit."},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n2 1 2\n");
    write_file(dir.file("1.txt"), "1 0 1\n");
    write_file(dir.file("run 1.txt"), "1 0 1\n2 1 2\n");
    const std::string script = "printf '" + std::string(t.answers) + "\\n' | " +
                               program_shell_command() + " " + t.arguments + " " + t.redirect;
    int master = -1;
    const pid_t child = start_on_terminal(dir, master, {"/bin/sh", "-c", script});
    ASSERT_GE(child, 0);
    std::string seen;
    int status = 0;
    if (t.waits) {
      EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 20)) << seen;
      EXPECT_EQ(wait_until_raw(master).c_lflag & ECHO, 0u) << "the key wait is not raw";
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the run did not wait for a key";
      write_all(master, "q");
    }
    read_until(master, seen, "never printed", 20);  // until the child closes the terminal
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), t.status);
    EXPECT_TRUE(ends_with(seen, t.console_end)) << seen;
  }
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Answers the dialogue of a run on the terminal behind `master` (input
// in.txt, one channel) and waits until its key wait is raw. Returns the
// terminal's settings before the run touched them.
termios answer_until_the_key_wait(int master) {
  std::string seen;
  EXPECT_TRUE(read_until(master, seen, "Enter input filename:\r\n", 20)) << seen;
  termios before{};
  EXPECT_EQ(tcgetattr(master, &before), 0);
  write_all(master, "in.txt out 1 2 2 0\n");
  EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 20)) << seen;
  EXPECT_EQ(wait_until_raw(master).c_lflag & ECHO, 0u) << "the key wait is not raw";
  return before;
}

// A terminating signal from another process during the key wait, with or
// without a core file by default, a real-time one too: the terminal gets its
// settings back, then the signal ends the process as it would have.
TEST(terminal, a_signal_during_the_key_wait_restores_the_terminal) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGABRT, SIGRTMIN + 3}) {
    SCOPED_TRACE(strsignal(signal_number));
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n");
    int master = -1;
    const pid_t child = start_on_terminal(dir, master, program_command());
    ASSERT_GE(child, 0);
    const termios before = answer_until_the_key_wait(master);
    kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    termios after{};
    ASSERT_EQ(tcgetattr(master, &after), 0);
    close(master);
    EXPECT_TRUE(same_settings(after, before));
  }
}

// A job of a job-control shell on a new pseudo-terminal: a first process
// leads the session and waits, the program runs in a process group of its
// own, so that a stop signal stops it.
struct terminal_job {
  pid_t leader = -1;  // its exit status is the program's: its own, or 128 + the signal
  pid_t program = -1;
  int master = -1;  // the terminal's master side
  // 'f' here brings the program to the foreground and continues it, as `fg`
  // does; 'b' continues it in the background, as `bg` does.
  int control = -1;
  int stops = -1;  // a byte comes here each time the program stops
};

// Starts the job in the terminal's foreground, answered on the terminal;
// or, with `answers_file`, in the background with its answers from that
// file.
terminal_job start_job(const temp_dir& dir, const char* answers_file = nullptr) {
  terminal_job job;
  int pid_pipe[2];
  int control_pipe[2];
  int stops_pipe[2];
  if (pipe(pid_pipe) != 0 || pipe(control_pipe) != 0 || pipe(stops_pipe) != 0) return job;
  job.leader = forkpty(&job.master, nullptr, nullptr, nullptr);
  if (job.leader != 0) {
    close(pid_pipe[1]);
    close(control_pipe[0]);
    close(stops_pipe[1]);
    if (read(pid_pipe[0], &job.program, sizeof job.program) != sizeof job.program) job.program = -1;
    close(pid_pipe[0]);
    job.control = control_pipe[1];
    job.stops = stops_pipe[0];
    return job;
  }
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  alarm(120);
  signal(SIGTTOU, SIG_IGN);  // for tcsetpgrp from the background
  const bool background = answers_file != nullptr;
  std::vector<std::string> command = program_command();
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    if (!background) tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    if (background && std::freopen(answers_file, "r", stdin) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(child, child);
  if (write(pid_pipe[1], &child, sizeof child) != sizeof child) _exit(126);
  for (;;) {
    pollfd p{control_pipe[0], POLLIN, 0};
    char command = 0;
    if (poll(&p, 1, 5) > 0 && read(control_pipe[0], &command, 1) == 1) {
      tcsetpgrp(STDIN_FILENO, command == 'f' ? child : getpgrp());
      kill(child, SIGCONT);
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG | WUNTRACED) != child) continue;
    if (WIFSTOPPED(status)) {
      if (write(stops_pipe[1], "s", 1) != 1) _exit(126);
      continue;
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

// Waits up to 20 s for the job's program to stop once more.
bool next_stop(const terminal_job& job) {
  pollfd p{job.stops, POLLIN, 0};
  char byte = 0;
  return poll(&p, 1, 20000) > 0 && read(job.stops, &byte, 1) == 1;
}

// Ends the job's key wait with one key: the job ends with status 0 and the
// terminal has the settings it had `before`.
void end_with_one_key(const terminal_job& job, const termios& before) {
  write_all(job.master, "q");
  std::string seen;
  read_until(job.master, seen, "never printed", 10);  // until the program closes the terminal
  int status = 0;
  ASSERT_EQ(waitpid(job.leader, &status, 0), job.leader);
  termios after{};
  const bool known = tcgetattr(job.master, &after) == 0;
  close(job.master);
  close(job.control);
  close(job.stops);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  if (known) {
    EXPECT_TRUE(same_settings(after, before));
  }
}

// A stop during the key wait (Ctrl+Z typed in another window, or a read or a
// terminal change from the background): while stopped, the terminal has its
// own settings back; continued, the wait is raw again, and one key ends it.
TEST(terminal, a_stop_during_the_key_wait_gives_the_terminal_back_until_continued) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n");
  const terminal_job job = start_job(dir);
  ASSERT_GE(job.leader, 0);
  ASSERT_GT(job.program, 0);
  const int master = job.master;
  const termios before = answer_until_the_key_wait(master);
  for (const int signal_number : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(strsignal(signal_number));
    kill(job.program, signal_number);
    ASSERT_TRUE(next_stop(job)) << "the program did not stop";
    termios stopped{};
    ASSERT_EQ(tcgetattr(master, &stopped), 0);
    EXPECT_TRUE(same_settings(stopped, before)) << "stopped with the terminal raw";
    // `bg`, while another program in the foreground has settings of its
    // own: the wait reads the terminal from the background, which stops it
    // again, and leaves those settings alone.
    termios others = before;
    others.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(tcsetattr(master, TCSANOW, &others), 0);
    ASSERT_EQ(write(job.control, "b", 1), 1);
    ASSERT_TRUE(next_stop(job)) << "the wait in the background did not stop";
    termios left{};
    ASSERT_EQ(tcgetattr(master, &left), 0);
    EXPECT_TRUE(same_settings(left, others)) << "the wait in the background took the terminal";
    ASSERT_EQ(tcsetattr(master, TCSANOW, &before), 0);
    // `fg`: raw again.
    ASSERT_EQ(write(job.control, "f", 1), 1);
    EXPECT_EQ(wait_until_raw(master).c_lflag & (ECHO | ICANON), 0u) << "not raw once continued";
  }
  end_with_one_key(job, before);
}

// A run in the background of a terminal (answers from a file, `&`) that
// reaches its key wait stops there without touching the terminal, which
// belongs to the foreground; brought to the foreground, it waits raw for
// one key and then gives the terminal back.
TEST(terminal, a_key_wait_in_the_background_stops_until_brought_to_the_foreground) {
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n");
  write_file(dir.file("answers"), "in.txt out 1 2 2 0\n");
  const terminal_job job = start_job(dir, "answers");
  ASSERT_GE(job.leader, 0);
  ASSERT_GT(job.program, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(job.master, &before), 0);
  std::string seen;
  EXPECT_TRUE(read_until(job.master, seen, "Press any key to exit.", 20)) << seen;
  ASSERT_TRUE(next_stop(job)) << "the background wait did not stop";
  termios stopped{};
  ASSERT_EQ(tcgetattr(job.master, &stopped), 0);
  EXPECT_TRUE(same_settings(stopped, before)) << "the background wait changed the terminal";
  ASSERT_EQ(write(job.control, "f", 1), 1);
  EXPECT_EQ(wait_until_raw(job.master).c_lflag & (ECHO | ICANON), 0u)
      << "not raw in the foreground";
  end_with_one_key(job, before);
}

// The Windows build's key wait, where it runs under Wine (CHANSEP_RUNNER):
// the answers typed on a pseudo-terminal, which Wine makes a console. One
// key ends a completed run and one an error stopped; with the output in a
// file the run ends by itself.
// Waits up to `seconds` for `child` to exit: true, with its status, when
// it did.
bool exits_within(pid_t child, int& status, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(terminal, the_windows_key_wait_ends_with_one_key) {
  if (!under_runner()) GTEST_SKIP() << "for the Windows build under Wine only";
  struct wine_case {
    const char* what;
    const char* first_line;
    const char* second_line;  // nullptr: none
    bool to_file;
    bool waits;
    int status;
  };
  const wine_case cases[] = {
      {"a completed run", "in.txt\r", "out 1 2 2 0\r", false, true, 0},
      {"a stopped run", "nosuch.txt\r", nullptr, false, true, 1},
      {"output in a file", "in.txt\r", "out 1 2 2 0\r", true, false, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    temp_dir dir;
    write_file(dir.file("in.txt"), "1 0 1\n2 1 2\n");
    int master = -1;
    std::string script = program_shell_command();
    if (t.to_file) script.append(" > log");
    const pid_t child = start_on_terminal(dir, master, {"/bin/sh", "-c", script});
    ASSERT_GE(child, 0);
    std::string seen;
    if (!t.to_file) {
      EXPECT_TRUE(read_until(master, seen, "Enter input filename:", 60)) << seen;
    }
    // One line at a time, as a user types: typed ahead, Wine's console hands
    // the program only the first line. Its echo of the program's output can
    // lag behind the program, and a line typed while it sets the console up
    // may wait for the next, so each line follows a pause, not a prompt.
    std::this_thread::sleep_for(std::chrono::seconds(t.to_file ? 5 : 2));
    write_all(master, t.first_line);
    if (t.second_line != nullptr) {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      write_all(master, t.second_line);
    }
    int status = 0;
    if (t.waits) {
      EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 60)) << seen;
      // Still waiting a while later: only a key ends it.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the run did not wait for a key";
      write_all(master, "q");
    }
    read_until(master, seen, "never printed", 60);  // until the child closes the terminal
    bool reaped = false;
    if (!t.waits) {
      // Its exit, however long a loaded machine takes to get there: a run
      // that waits for a key never exits without one.
      reaped = exits_within(child, status, 120);
      EXPECT_TRUE(reaped) << "the run waits for a key though its prompt went to the file";
      if (!reaped) write_all(master, "q");
    }
    if (!reaped) {
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), t.status);
    if (t.status == 0) {
      EXPECT_EQ(read_output(dir.file("out.1")),
                "0.0000000e+000 1.0000000e+000\n1.0000000e+000 2.0000000e+000\n");
    }
  }
}

// Names typed on the Windows console in any language, whatever its code
// page, and a refused command line in a console of its own, which waits so
// that its line can be read.
TEST(terminal, the_windows_console_takes_names_in_any_language) {
  if (!under_runner()) GTEST_SKIP() << "for the Windows build under Wine only";
  temp_dir dir;
  write_file(dir.file("café_č.txt"), "1 0 1\n2 1 2\n");
  int master = -1;
  const pid_t child = start_on_terminal(dir, master, {"/bin/sh", "-c", program_shell_command()});
  ASSERT_GE(child, 0);
  std::string seen;
  EXPECT_TRUE(read_until(master, seen, "Enter input filename:", 60)) << seen;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  write_all(master, "café_č.txt\r");
  std::this_thread::sleep_for(std::chrono::seconds(3));
  write_all(master, "Próba_ł 1 2 2 0\r");
  EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 60)) << seen;
  write_all(master, "q");
  read_until(master, seen, "never printed", 60);  // until the child closes the terminal
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  EXPECT_TRUE(contains(seen, "File: café_č.txt opened."));
  EXPECT_TRUE(contains(seen, "Próba_ł.1"));
  EXPECT_EQ(read_output(dir.file("Próba_ł.1")),
            "0.0000000e+000 1.0000000e+000\n1.0000000e+000 2.0000000e+000\n");
}

TEST(terminal, a_refused_command_line_in_a_console_of_its_own_waits) {
  if (!under_runner()) GTEST_SKIP() << "for the Windows build under Wine only";
  temp_dir dir;
  int master = -1;
  const pid_t child = start_on_terminal(dir, master, program_command({"--bogus"}));
  ASSERT_GE(child, 0);
  std::string seen;
  EXPECT_TRUE(read_until(master, seen, "Press any key to exit.", 60)) << seen;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the refusal did not wait for a key";
  write_all(master, "q");
  read_until(master, seen, "never printed", 60);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  EXPECT_TRUE(contains(seen, "unknown option --bogus"));
  // Standard error goes through the console's wide API, as the dialogue:
  // an accented option reads as typed, not as its UTF-8 bytes.
  const pid_t accented = start_on_terminal(dir, master, program_command({"--Prüfstand_ä"}));
  ASSERT_GE(accented, 0);
  std::string refused;
  EXPECT_TRUE(read_until(master, refused, "Press any key to exit.", 60)) << refused;
  write_all(master, "q");
  read_until(master, refused, "never printed", 60);
  ASSERT_EQ(waitpid(accented, &status, 0), accented);
  close(master);
  EXPECT_TRUE(contains(refused, "unknown option --Prüfstand_ä"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(terminal, without_a_terminal_the_key_wait_ends_at_once) {
  // run_chansep gives the program no controlling terminal; the run must end
  // by itself well within the harness's time limit.
  temp_dir dir;
  write_file(dir.file("in.txt"), "1 0 1\n");
  const auto start = std::chrono::steady_clock::now();
  const run_result r = run_chansep(dir, "in.txt out 1 2 2 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

std::atomic<int> interruptions{0};

void count_interruption(int) {
  ++interruptions;
}

// A signal that arrives while a read or write of the host waits makes the
// system call return early (the handler is installed without SA_RESTART);
// the host must carry on until the call is complete.
TEST(posix_host, calls_interrupted_by_a_signal_are_completed) {
  struct sigaction action {};
  action.sa_handler = count_interruption;
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const host_file read_end{fds[0]};
  const host_file write_end{fds[1]};
  const pthread_t waiting = pthread_self();
  const auto pause = std::chrono::milliseconds(100);

  // A read waiting for its first byte.
  interruptions = 0;
  std::thread writer([&] {
    std::this_thread::sleep_for(pause);
    pthread_kill(waiting, SIGUSR1);
    std::this_thread::sleep_for(pause);
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
  });
  char got[8] = {};
  int error = 0;
  EXPECT_EQ(host_read(read_end, got, sizeof got, error), 3);
  writer.join();
  EXPECT_EQ(std::string(got, 3), "abc");
  EXPECT_EQ(interruptions, 1);

  // A write into a pipe that is full until the reader starts draining it.
  interruptions = 0;
  std::string text(std::size_t{256} << 10, 'x');
  for (std::size_t i = 0; i < text.size(); i += 1000) text[i] = static_cast<char>('a' + i % 26);
  std::string drained;
  std::thread reader([&] {
    std::this_thread::sleep_for(pause);
    pthread_kill(waiting, SIGUSR1);
    std::this_thread::sleep_for(pause);
    char chunk[4096];
    while (drained.size() < text.size()) {
      const ssize_t n = read(fds[0], chunk, sizeof chunk);
      if (n <= 0) break;
      drained.append(chunk, static_cast<std::size_t>(n));
    }
  });
  EXPECT_TRUE(host_write_text(write_end, text.data(), text.size(), error));
  reader.join();
  EXPECT_TRUE(drained == text) << drained.size() << " of " << text.size() << " bytes arrived";
  EXPECT_EQ(interruptions, 1);

  close(fds[0]);
  close(fds[1]);
  sigaction(SIGUSR1, &saved, nullptr);
}

}  // namespace

// An input that is a pipe, as a shell's process substitution gives, is read
// like a file: its reads come short and cannot be placed at an offset.
TEST(posix_host, an_input_pipe_reads_like_a_file) {
  std::string input = "t\n";
  for (int p = 0; p < 200000; ++p) {  // several reads of the buffer
    input += std::to_string(p) + " " + std::to_string(p) + "e-3 " + std::to_string(p % 977) + "\n";
  }
  ASSERT_GT(input.size(), std::size_t{3} << 20);
  temp_dir usual;
  write_file(usual.file("in.txt"), input);
  const run_result expected = run_chansep(usual, "in.txt out 1 2 1 1\n");
  ASSERT_EQ(expected.status, 0) << expected.console;

  temp_dir dir;
  ASSERT_EQ(mkfifo(dir.file("in.txt").c_str(), 0600), 0);
  const pid_t feeder = fork();
  if (feeder == 0) {
    const int fifo = open(dir.file("in.txt").c_str(), O_WRONLY);
    const char* data = input.data();
    std::size_t left = input.size();
    while (fifo >= 0 && left > 0) {
      const ssize_t put = write(fifo, data, left);
      if (put <= 0) break;
      data += put;
      left -= static_cast<std::size_t>(put);
    }
    _exit(left == 0 ? 0 : 1);
  }
  const run_result r = run_chansep(dir, "in.txt out 1 2 1 1\n");
  int fed = -1;
  waitpid(feeder, &fed, 0);
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, expected.console);
  EXPECT_TRUE(read_file(dir.file("out.1")) == read_file(usual.file("out.1")));
  EXPECT_EQ(read_file(dir.file("out.par")), read_file(usual.file("out.par")));
}
