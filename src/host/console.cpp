// The console: standard output's buffering, the program's texts and the
// final key wait.
#include "host/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/platform.h"

namespace {

// How writing the console text went: the C library's error code of the
// first failed write, 0 if none.
int console_error = 0;

// Standard output is a terminal or console, written through the host.
bool on_terminal = false;

// Where say() writes instead of standard output, or null.
std::string* captured = nullptr;

// The warnings said, for warnings_said.
std::vector<std::string> warnings;

// Keeps each warning that `text` says.
void note_warnings(std::string_view text) {
  constexpr std::string_view mark = "Warning:  ";
  for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at)) {
    at += mark.size();
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view warning = text.substr(at, end - at);
    while (!warning.empty() && warning.back() == ' ') warning.remove_suffix(1);
    warnings.emplace_back(warning);
  }
}

// Keeps the first failure to write the console.
void note_console_failure() {
  if (console_error == 0) console_error = errno != 0 ? errno : EIO;
}

}  // namespace

void setup_console_output() {
  host_keep_running_on_write_failures();
  // Standard error's lines in one write each (say_on_standard_error
  // flushes), not a byte at a time as an unbuffered stream may write them.
  static char error_block[1 << 12];
  std::setvbuf(stderr, error_block, _IOFBF, sizeof error_block);
  on_terminal = host_stdout_is_terminal();
  if (on_terminal) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    static char block[1 << 16];
    std::setvbuf(stdout, block, _IOFBF, sizeof block);
  }
}

void capture_console(std::string* text) {
  captured = text;
}

void say(std::string_view text) {
  note_warnings(text);
  if (captured != nullptr) {
    captured->append(text);
    return;
  }
  errno = 0;
  if (on_terminal) {
    if (!host_write_terminal(text)) note_console_failure();
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) note_console_failure();
}

const std::vector<std::string>& warnings_said() {
  return warnings;
}

void forget_warnings_said() {
  warnings.clear();
}

bool console_written() {
  errno = 0;
  if (std::fflush(stdout) != 0) note_console_failure();
  return console_error == 0;
}

void forget_console_failure() {
  console_error = 0;
}

std::string console_failure_text() {
  return std::strerror(console_error);
}

std::string console_loss_text() {
  return "chansep: the console text could not be written: " + console_failure_text() + "\n";
}

std::string_view readme_name() {
  return host_readme_name();
}

bool console_closes_at_exit() {
  return host_console_is_own();
}

std::string quotable_text(std::string_view text) {
  constexpr std::size_t longest = 40;
  std::string shown(text.substr(0, longest));
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  if (text.size() > longest) shown += "...";
  return shown;
}

void say_on_standard_error(std::string_view text) {
  if (host_write_error_console(text)) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void wait_for_key() {
  console_written();
  host_wait_for_key();
}
