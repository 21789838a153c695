// POSIX hosts: file descriptors, termios for the key wait.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "host/platform.h"

namespace {

bool to_c_name(std::string_view name, std::string& out, int& error) {
  return to_host_name(name, out, error, EINVAL);
}

int fd_of(host_file file) {
  return static_cast<int>(file.value);
}

// The terminal of the key wait, its settings before the wait and during it,
// for the signal handlers below.
int waiting_terminal = -1;
termios waiting_terminal_saved{};
termios waiting_terminal_raw{};

// What a signal does to a process whose action for it is the default one.
enum class default_effect { ends, stops, nothing, cannot_be_caught };

default_effect default_effect_of(int signal_number) {
  switch (signal_number) {
    case SIGKILL:
    case SIGSTOP:
      return default_effect::cannot_be_caught;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return default_effect::stops;
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
      return default_effect::nothing;
    default:
      return default_effect::ends;  // with or without a core file
  }
}

// Sets the terminal of the key wait to `settings`, again when a signal
// interrupts the call.
bool set_terminal(const termios& settings) {
  while (tcsetattr(waiting_terminal, TCSANOW, &settings) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// True while this process is in the terminal's foreground. In the
// background (after a stop and `bg`) the terminal is another's, and the
// wait had given it back when it stopped.
bool owns_terminal() {
  return tcgetpgrp(waiting_terminal) == getpgrp();
}

// Puts the terminal's settings back, from a signal handler, when it is ours.
void give_terminal_back() {
  if (owns_terminal()) set_terminal(waiting_terminal_saved);
}

// A signal that ends the process arrives during the key wait: the terminal
// is put back, and the signal, raised again with its default action, ends
// the process as it would have once this handler returns (every signal is
// blocked until then). Only async-signal-safe calls.
void restore_terminal_and_end(int signal_number) {
  give_terminal_back();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

// A stop during the key wait (Ctrl+Z typed elsewhere, or a read from the
// background): the terminal is put back and the process stops right here.
// Continued, it takes the handler again and, when it is in the foreground,
// raw input; in the background its next read stops it again. A stop that the
// kernel drops (an orphaned process group) just returns to raw input.
void restore_terminal_and_stop(int signal_number) {
  const int saved_errno = errno;
  give_terminal_back();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(signal_number, &action, &ours);
  sigset_t only_this{};
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  raise(signal_number);  // stopped here until continued
  sigprocmask(SIG_BLOCK, &only_this, nullptr);
  sigaction(signal_number, &ours, nullptr);
  if (owns_terminal()) set_terminal(waiting_terminal_raw);
  errno = saved_errno;
}

// The actions that the key wait's handlers replaced, by signal number.
struct replaced_actions {
  struct sigaction action[NSIG];
  bool replaced[NSIG];
};

// Installs the key wait's handler for every signal that would end or stop
// the process with its default action, keeping what it replaces. A signal
// the program ignores (a closed pipe) or handles otherwise keeps its action.
void catch_signals_for_the_wait(replaced_actions& previous) {
  struct sigaction action {};
  sigfillset(&action.sa_mask);  // no handler runs inside another
  for (int s = 1; s < NSIG; ++s) {
    previous.replaced[s] = false;
    const default_effect effect = default_effect_of(s);
    if (effect != default_effect::ends && effect != default_effect::stops) continue;
    if (sigaction(s, nullptr, &previous.action[s]) != 0) continue;  // reserved by the C library
    if (previous.action[s].sa_handler != SIG_DFL) continue;
    action.sa_handler =
        effect == default_effect::ends ? restore_terminal_and_end : restore_terminal_and_stop;
    previous.replaced[s] = sigaction(s, &action, nullptr) == 0;
  }
}

void release_signals_of_the_wait(const replaced_actions& previous) {
  for (int s = 1; s < NSIG; ++s) {
    if (previous.replaced[s]) sigaction(s, &previous.action[s], nullptr);
  }
}

// Sets the key wait's raw settings, kept for the stop handler first. Asked
// for from the background, they stop the process until it is continued in
// the foreground, where the stop handler has set them.
bool set_raw(const termios& raw) {
  waiting_terminal_raw = raw;
  return set_terminal(raw);
}

// Whether `fd` is the process's controlling terminal, the one /dev/tty
// opens: only that one answers tcgetsid with the process's session.
bool is_controlling_terminal(int fd) {
  const pid_t session = tcgetsid(fd);
  return session != -1 && session == getsid(0);
}

}  // namespace

bool host_stdout_is_terminal() {
  return isatty(STDOUT_FILENO) != 0;
}

void host_wait_for_key() {
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  termios saved{};
  if (!is_controlling_terminal(STDOUT_FILENO) || tcgetattr(tty, &saved) != 0) {
    close(tty);
    return;
  }
  waiting_terminal = tty;
  waiting_terminal_saved = saved;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  waiting_terminal_raw = raw;
  static replaced_actions previous;
  catch_signals_for_the_wait(previous);
  // TCSANOW keeps a key typed ahead: it ends the wait at once.
  if (set_raw(raw)) {
    char key = 0;
    while (read(tty, &key, 1) < 0 && errno == EINTR) {
    }
    // An extended key arrives as several bytes; drop the rest of it so it
    // does not spill into whatever reads the terminal next.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    if (key == '\033' && set_raw(raw)) {
      char rest[16];
      while (read(tty, rest, sizeof rest) > 0) {
      }
    }
    set_terminal(saved);
  }
  release_signals_of_the_wait(previous);
  close(tty);
}

void host_keep_running_on_write_failures() {
  // Writing to a closed pipe then fails with EPIPE, and writing past the
  // file-size limit with EFBIG, which the console and the output files keep,
  // instead of ending the process before its files are written or its
  // failure is named.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool host_open_read(std::string_view name, host_file& file, int& error) {
  std::string c_name;
  if (!to_c_name(name, c_name, error)) return false;
  const int fd = open(c_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return false;
  }
  file.value = fd;
  return true;
}

long long host_read(host_file file, char* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t got = read(fd_of(file), data, size);
    if (got >= 0) return got;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

bool host_open_write(std::string_view name, host_file& file, int& error) {
  std::string c_name;
  if (!to_c_name(name, c_name, error)) return false;
  const int fd = open(c_name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return false;
  }
  file.value = fd;
  return true;
}

bool host_write_text(host_file file, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t put = write(fd_of(file), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool host_cut_file(host_file file, std::uint64_t size, int& error) {
  // Only regular files have a length to cut: a pipe or a device is left as
  // it is, as opening it with O_TRUNC would. A file of that length already
  // (a new one) is not cut either: on ext4 a cut to 0 makes the close wait
  // for the file's blocks to be allocated, 0.7 ms for each channel file.
  struct stat info {};
  if (fstat(fd_of(file), &info) == 0 &&
      (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) == size)) {
    return true;
  }
  if (ftruncate(fd_of(file), static_cast<off_t>(size)) != 0) {
    error = errno;
    return false;
  }
  return true;
}

bool host_close(host_file file, int& error) {
  if (close(fd_of(file)) != 0 && errno != EINTR) {
    error = errno;
    return false;
  }
  return true;
}

namespace {

host_file_id identity_of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
}

}  // namespace

host_file_id host_file_identity(host_file file) {
  struct stat info {};
  if (fstat(fd_of(file), &info) != 0) return {};
  return identity_of(info);
}

host_file_id host_name_identity(std::string_view name) {
  std::string c_name;
  int error = 0;
  struct stat info {};
  if (!to_c_name(name, c_name, error) || stat(c_name.c_str(), &info) != 0) return {};
  return identity_of(info);
}

std::string host_error_text(int error) {
  return std::strerror(error);
}

int host_out_of_memory_error() {
  return ENOMEM;
}

std::vector<std::string> host_arguments(int argc, const char* const* argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)};
}

bool host_console_is_own() {
  return false;
}

std::string_view host_folder_part(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
}

bool host_is_absolute(std::string_view name) {
  return name.starts_with('/');
}

bool host_is_device_name(std::string_view /*name*/) {
  return false;
}

const char* host_readme_name() {
  return "README.md";
}

std::string host_piped_command(std::string_view answers) {
  // In printf's format a backslash and a percent sign are doubled; a single
  // quote closes the shell's quotes around it.
  std::string text;
  for (const char c : answers) {
    if (c == '\\' || c == '%') text += c;
    if (c == '\'') {
      text += "'\\''";
      continue;
    }
    text += c;
  }
  return "printf '" + text + "\\n' | chansep";
}

std::string host_command_argument(std::string_view argument) {
  bool plain = !argument.empty();
  for (const char c : argument) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '=' || c == ',' || c == '.' || c == '_' || c == '/';
    if (!safe) plain = false;
  }
  if (plain) return std::string(argument);
  std::string text = "'";
  for (const char c : argument) {
    if (c == '\'') {
      text += "'\\''";
    } else {
      text += c;
    }
  }
  return text + "'";
}

std::string host_program_command() {
  return "chansep";
}

std::string host_command_file(std::string_view name) {
  return host_command_argument(name);
}

int host_answer_byte() {
  return std::getc(stdin);
}

std::string host_name_readings() {
  return {};
}

std::string host_name_from_answer(std::string name) {
  return name;
}

bool host_write_error_console(std::string_view /*text*/) {
  return false;
}

bool host_write_terminal(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}
