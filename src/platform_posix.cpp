// POSIX hosts: file descriptors, termios for the key wait.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "platform.h"

namespace {

bool to_c_name(std::string_view name, std::string& out, int& error) {
  if (to_host_name(name, out)) return true;
  error = EINVAL;
  return false;
}

int fd_of(host_file file) {
  return static_cast<int>(file.value);
}

// The terminal of the key wait and its settings before the wait, for the
// signal handler below.
int waiting_terminal = -1;
termios waiting_terminal_saved{};

// The signals that end a process by default and may come from another
// process during the wait (typed, they are keys: the wait turns them off).
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// An ending signal during the key wait: the terminal is put back, and the
// signal, raised again with its default action, ends the process as it
// would have once this handler returns. Only async-signal-safe calls.
void restore_terminal_and_end(int signal_number) {
  tcsetattr(waiting_terminal, TCSANOW, &waiting_terminal_saved);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

// Installs restore_terminal_and_end for the ending signals, keeping the
// actions it replaces in `previous`.
void catch_ending_signals(struct sigaction (&previous)[std::size(ending_signals)]) {
  struct sigaction action {};
  action.sa_handler = restore_terminal_and_end;
  sigemptyset(&action.sa_mask);
  for (const int s : ending_signals) sigaddset(&action.sa_mask, s);
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    sigaction(ending_signals[i], &action, &previous[i]);
  }
}

void release_ending_signals(const struct sigaction (&previous)[std::size(ending_signals)]) {
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    sigaction(ending_signals[i], &previous[i], nullptr);
  }
}

}  // namespace

bool host_stdout_is_terminal() {
  return isatty(STDOUT_FILENO) != 0;
}

void host_wait_for_key() {
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  termios saved{};
  if (tcgetattr(tty, &saved) != 0) {
    close(tty);
    return;
  }
  waiting_terminal = tty;
  waiting_terminal_saved = saved;
  struct sigaction previous[std::size(ending_signals)];
  catch_ending_signals(previous);
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps a key typed ahead: it ends the wait at once.
  if (tcsetattr(tty, TCSANOW, &raw) == 0) {
    char key = 0;
    while (read(tty, &key, 1) < 0 && errno == EINTR) {
    }
    // An extended key arrives as several bytes; drop the rest of it so it
    // does not spill into whatever reads the terminal next.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    if (key == '\033' && tcsetattr(tty, TCSANOW, &raw) == 0) {
      char rest[16];
      while (read(tty, rest, sizeof rest) > 0) {
      }
    }
    tcsetattr(tty, TCSANOW, &saved);
  }
  release_ending_signals(previous);
  close(tty);
}

void host_keep_running_on_closed_output() {
  // Writing to a closed pipe then fails with EPIPE, which the console keeps,
  // instead of ending the process before its files are written.
  signal(SIGPIPE, SIG_IGN);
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

bool host_create_text(std::string_view name, host_file& file, int& error) {
  std::string c_name;
  if (!to_c_name(name, c_name, error)) return false;
  const int fd = open(c_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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

bool host_close(host_file file, int& error) {
  if (close(fd_of(file)) != 0 && errno != EINTR) {
    error = errno;
    return false;
  }
  return true;
}

bool host_is_same_file(std::string_view name, host_file file) {
  std::string c_name;
  int error = 0;
  if (!to_c_name(name, c_name, error)) return false;
  struct stat named {};
  struct stat open_file {};
  if (stat(c_name.c_str(), &named) != 0) return false;
  if (fstat(fd_of(file), &open_file) != 0) return false;
  return named.st_dev == open_file.st_dev && named.st_ino == open_file.st_ino;
}

std::string host_error_text(int error) {
  return std::strerror(error);
}

void host_advise_large_block(void* block, std::size_t size) {
  // Huge pages spare tens of thousands of page faults on the sample table.
  // Only a hint: without them everything works the same, a little slower.
  // The kernel takes page-aligned ranges; huge pages fill the 2 MiB-aligned
  // stretches inside.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t lead = (page - base % page) % page;  // bytes up to the first page
  if (size <= lead + page) return;
  const std::size_t whole = (size - lead) / page * page;
  madvise(static_cast<char*>(block) + lead, whole, MADV_HUGEPAGE);
}

int host_out_of_memory_error() {
  return ENOMEM;
}
