/*
 * Test helpers: temporary folders, whole-file reads and writes, assertions that print what they
 * looked for, and runs of the program under test in a child process. run_on writes in.txt into a
 * fresh temp_dir and calls run_chansep. run_chansep writes the answers beside the work folder and
 * starts the child through start_chansep with its standard files redirected. It then waits for the
 * child's status and peak memory and reads the console back through read_output. crlf_text reads
 * CHANSEP_TEXT_LINE_END on each call and decides both how outputs are read and which host wording
 * host_reason and banner_text give.
 */
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// mkdtemp fills in the XXXXXX in place and creates the folder; the run works in the work
// subfolder, while files it must not see (answers, console, errors) sit beside it in root.
temp_dir::temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "chansep-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  work_ = root_ + "/work";
  std::filesystem::create_directory(work_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
temp_dir::~temp_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// symlink_status counts a dangling link as existing; an error reads as not existing.
bool file_exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Counts only the entries directly inside path, not those of its subfolders.
int count_files(const std::string& path) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(path),
                                        std::filesystem::directory_iterator()));
}

namespace {

// `text` in double quotes with its line feeds, carriage returns and tabs
// shown as escapes, so that a failure shows where the lines break.
std::string shown(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// The success message carries the byte offset, so that EXPECT_FALSE(contains(...)) shows where the
// part was found.
testing::AssertionResult contains(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) {
    return testing::AssertionFailure()
           << "expected to find " << shown(part) << "\n in " << shown(text);
  }
  return testing::AssertionSuccess()
         << "found " << shown(part) << " at byte " << at << " of " << shown(text);
}

testing::AssertionResult ends_with(const std::string& text, const std::string& tail) {
  // The size check comes first so that text.size() - tail.size() cannot wrap below zero.
  if (text.size() >= tail.size() &&
      text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
    return testing::AssertionSuccess() << shown(text) << " ends with " << shown(tail);
  }
  return testing::AssertionFailure()
         << "expected the end " << shown(tail) << "\n of " << shown(text);
}

std::string exponent_14_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7e", value);
  std::string s = text;
  const std::size_t sign = s.find_last_of("+-");  // the exponent's: e+06
  // Pads the exponent to three digits: 1000 prints as 1.0000000e+03, whose last sign is at byte 10
  // with 2 digits after it, so one 0 goes in, giving 1.0000000e+003, exactly 14 characters; a
  // minus of the value lies before it and is not the last sign.
  s.insert(sign + 1, 3 - (s.size() - sign - 1), '0');
  return s.size() < 14 ? std::string(14 - s.size(), ' ') + s : s;
}

bool crlf_text() {
  const char* const mode = std::getenv("CHANSEP_TEXT_LINE_END");
  // An unset variable, or any value other than exactly crlf, means LF text.
  return mode != nullptr && std::string(mode) == "crlf";
}

namespace {

// Drops the carriage return of each CR LF pair. A line feed without a carriage return before it is
// reported as a non-fatal failure but kept, and a carriage return not followed by a line feed is
// kept.
std::string from_text(const std::string& text) {
  if (!crlf_text()) return text;
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      ADD_FAILURE() << "a line feed without a carriage return at byte " << i;
    }
    lf.push_back(text[i]);
  }
  return lf;
}

}  // namespace

std::string read_output(const std::string& path) {
  return from_text(read_file(path));
}

std::string host_reason(const char* posix, const char* windows) {
  return crlf_text() ? windows : posix;
}

std::string fixture(const std::string& name) {
  return read_file(std::string(CHANSEP_TEST_DATA) + "/" + name);
}

bool under_runner() {
  // Both variables must be set; with only one, the program built beside the tests runs.
  return std::getenv("CHANSEP_RUNNER") != nullptr && std::getenv("CHANSEP_UNDER_TEST") != nullptr;
}

std::vector<std::string> program_command(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  if (under_runner()) {
    words = {std::getenv("CHANSEP_RUNNER"), std::getenv("CHANSEP_UNDER_TEST")};
  } else {
    words = {CHANSEP_BINARY};
  }
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// Joins the words with single blanks, each in single quotes, so that a path with blanks stays one
// word for the shell.
std::string program_shell_command() {
  std::string command;
  for (const std::string& word : program_command()) {
    if (!command.empty()) command += ' ';
    command += "'" + word + "'";
  }
  return command;
}

pid_t start_chansep(const std::vector<std::string>& arguments,
                    const std::function<void()>& in_child) {
  // argv points into words, so words must live until execv; both are built before the fork.
  std::vector<std::string> words = program_command(arguments);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The child's peak counts the pages it shares with this process until its
  // exec: give back what this process freed, so that earlier tests' memory
  // does not show as the run's.
  malloc_trim(0);
  const pid_t child = fork();
  if (child == 0) {
    setsid();  // no controlling terminal: the key wait ends at once
    // An alarm survives execv, so the program itself receives SIGALRM after 120 s; a run ended by
    // it reports 128 plus that signal.
    alarm(120);
    in_child();
    execv(argv[0], argv.data());
    // 127 when execv fails, apart from the 126 the setup in run_chansep uses.
    _exit(127);
  }
  return child;
}

run_result run_chansep(const temp_dir& dir, const std::string& answers,
                       const std::vector<std::string>& arguments, void (*prepare)()) {
  const std::string answers_path = dir.aside("answers");
  const std::string console_path = dir.aside("console");
  const std::string errors_path = dir.aside("errors");
  write_file(answers_path, answers);
  // Runs in the child: the answers become standard input and the two result files standard output
  // and error; any failure exits with 126 before the program starts.
  const pid_t child = start_chansep(arguments, [&] {
    const int in = open(answers_path.c_str(), O_RDONLY);
    const int out = open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || errors < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(errors, 2) < 0) {
      _exit(126);
    }
    // The run's relative paths, such as in.txt, resolve inside the work folder.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    if (prepare != nullptr) prepare();
  });
  int status = 0;
  rusage usage{};
  // wait4 also returns the child's resource use; ru_maxrss is its peak resident size, which Linux
  // counts in kilobytes.
  wait4(child, &status, 0, &usage);
  run_result r;
  r.peak_kib = usage.ru_maxrss;
  // A child ended by a signal reports 128 plus its number, as shells do, so such ends are told
  // apart from exit statuses.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.console = read_output(console_path);
  // Standard error is only compared on POSIX hosts, where it has LF ends.
  r.errors = read_file(errors_path);
  return r;
}

run_on::run_on(const std::string& content, const std::string& answers,
               const std::vector<std::string>& arguments) {
  // dir is declared before result, so the folder exists before this body writes into it.
  write_file(dir.file("in.txt"), content);
  result = run_chansep(dir, answers, arguments);
}

std::string banner_text() {
  return "\n\n\n chansep, ver 1.1,  September 22, 2004"
         "\n by the chansep developers"
         "\n help: chansep --help and " +
         host_reason("README.md", "README.txt");
}

// Replaces the POSIX help line, from help: to its end, with this host's; a console without that
// line is returned as is.
std::string as_the_host_says(std::string console) {
  const std::string posix = "help: chansep --help and README.md";
  const std::size_t at = console.find(posix);
  const std::string banner = banner_text();
  if (at != std::string::npos)
    console.replace(at, posix.size(), banner.substr(banner.find("help:")));
  return console;
}

std::string utf16_text(const std::string& utf8, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  const auto put = [&bytes, little](std::uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes.append(little ? std::string{low, high} : std::string{high, low});
  };
  for (std::size_t k = 0; k < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[k]);
    // The length comes from the lead byte and the mask keeps its payload bits: for é, C3 A9, the
    // lead is below E0, so 2 bytes; C3 & 1F = 03 and 03 << 6 | 29 = E9, written little-endian as
    // E9 00. The input must be well-formed UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t j = 1; j < length; ++j) {
      point = point << 6 | (static_cast<unsigned char>(utf8[k + j]) & 0x3F);
    }
    k += length;
    if (point < 0x10000) {
      put(point);
    } else {
      // A code point above FFFF becomes a surrogate pair: U+1F600 less 10000 is F600, whose top
      // bits 3D give D83D and whose low 10 bits 200 give DE00.
      put(0xD800 + ((point - 0x10000) >> 10));
      put(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}
