// Helpers for the tests: temporary folders, whole-file reads and writes,
// runs of the program under test with answers on standard input, the texts
// every run ends with, and assertions that print what they looked for.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A fresh folder, removed with everything in it when the object goes.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  // The folder the program runs in.
  const std::string& path() const { return work_; }
  // A path inside that folder.
  std::string file(const std::string& name) const { return work_ + "/" + name; }
  // A path beside the folder, for files the run must not see.
  std::string aside(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
  std::string work_;
};

std::string read_file(const std::string& path);

// True when the program under test writes text with CR LF line ends
// (CHANSEP_TEXT_LINE_END=crlf, as for the Windows build under Wine).
bool crlf_text();

// An output text file as if written with LF line ends: with CR LF text, every
// line feed must follow a carriage return, which is then dropped, so the
// expectations of either host are the same bytes.
std::string read_output(const std::string& path);

// The system's reason for an error as the program under test words it:
// `posix` on POSIX hosts, `windows` for the Windows build.
std::string host_reason(const char* posix, const char* windows);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

// The entries of folder `path`, files and folders.
int count_files(const std::string& path);

// Success when `text` holds `part`; the failure prints both, line feeds
// shown as \n. EXPECT_FALSE(contains(...)) prints where it was found.
testing::AssertionResult contains(const std::string& text, const std::string& part);

// Success when `text` ends with `tail`; the failure prints both.
testing::AssertionResult ends_with(const std::string& text, const std::string& tail);

// "%14.7e" as chansep writes it, with its three-digit exponent, of a value
// of at most 8 significant digits (a small whole number, 0.5), which needs
// none of the two-stage rounding.
std::string exponent_14_text(double value);

// `utf8` as UTF-16 with a byte-order mark, little- or big-endian, as
// Notepad's "Unicode" and a spreadsheet's "Unicode Text" save text.
std::string utf16_text(const std::string& utf8, bool little);

// A fixture from tests/data.
std::string fixture(const std::string& name);

struct run_result {
  int status = -1;      // exit status, or 128 + signal
  std::string console;  // everything written to standard output
  std::string errors;   // everything written to standard error
  long peak_kib = 0;    // the run's peak resident memory
};

// True when the program under test runs through a runner (CHANSEP_RUNNER,
// for instance Wine for chansep.exe): POSIX-only conditions do not apply.
bool under_runner();

// The command line of the program under test with `arguments`: the one
// built beside the tests, or CHANSEP_UNDER_TEST run through CHANSEP_RUNNER
// when those are set (for instance chansep.exe and wine64).
std::vector<std::string> program_command(const std::vector<std::string>& arguments = {});

// program_command() as words quoted for /bin/sh.
std::string program_shell_command();

// Starts the program under test with `arguments` in a child process with no
// controlling terminal, which is killed after 120 s; `in_child` runs in the
// child just before, to set its standard files, folder and limits. Returns
// the child's process id.
pid_t start_chansep(const std::vector<std::string>& arguments,
                    const std::function<void()>& in_child);

// Runs the program under test in `dir` with `arguments` and `answers` on
// standard input, standard output and standard error to files. `prepare`,
// when given, runs in the child just before the program starts.
run_result run_chansep(const temp_dir& dir, const std::string& answers,
                       const std::vector<std::string>& arguments = {}, void (*prepare)() = nullptr);

// A run on `content`, written as in.txt into a fresh folder, with `answers`
// and `arguments`; the folder stays for the outputs.
struct run_on {
  run_on(const std::string& content, const std::string& answers,
         const std::vector<std::string>& arguments = {});
  // An output file of the run, as read_output reads it.
  std::string output(const std::string& name) const { return read_output(dir.file(name)); }

  temp_dir dir;
  run_result result;
};

// The end of the console: a completed run, a run whose outputs are
// incomplete (status 2), and the key wait's prompt after the error of a run
// that stopped (status 1).
inline const std::string completed_run_end = "\n\n Program complete. \n Press any key to exit.";
inline const std::string failed_run_end =
    "\n\n Program ended with errors: some output files are incomplete (see above). \n Press any "
    "key to exit.";
inline const std::string stopped_run_end = "\n Press any key to exit.";

// The banner that starts the console: it names this host's README.
std::string banner_text();

// `console`, a console text of the POSIX program, with the banner as the
// program under test words it.
std::string as_the_host_says(std::string console);
