// POSIX hosts: file descriptors, termios for the key wait.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

// The queue is Linux's io_uring, driven by its system calls. A build for
// tests and benchmarks may turn it off (CHANSEP_HOST_QUEUE=0); a host without
// the kernel's header has none.
#ifndef CHANSEP_HOST_QUEUE
#define CHANSEP_HOST_QUEUE 1
#endif
#if CHANSEP_HOST_QUEUE && __has_include(<linux/io_uring.h>) && defined(__NR_io_uring_setup)
#include <linux/io_uring.h>
#define CHANSEP_HAS_IO_URING 1
#else
#define CHANSEP_HAS_IO_URING 0
#endif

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

// The whole pages inside [block, block + size): the kernel's memory calls
// take page-aligned ranges. Empty when no whole page lies inside.
struct page_range {
  char* start = nullptr;
  std::size_t size = 0;
};

page_range whole_pages_in(void* block, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + size) / page * page;
  return {static_cast<char*>(block) + (first - begin),
          last > first ? static_cast<std::size_t>(last - first) : 0};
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

#if CHANSEP_HAS_IO_URING

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // from Linux 5.14; older kernels answer EINVAL
#endif

namespace {

// The queue: one io_uring whose submission and completion rings are shared
// with the kernel. Only this thread submits and reaps, and without a kernel
// polling thread the kernel reads the submission ring only inside
// io_uring_enter.
struct io_queue {
  bool tried = false;
  bool started = false;
  int ring = -1;
  unsigned* sq_tail = nullptr;
  unsigned sq_mask = 0;
  unsigned* sq_array = nullptr;
  io_uring_sqe* sqes = nullptr;
  unsigned* cq_head = nullptr;
  unsigned* cq_tail = nullptr;
  unsigned cq_mask = 0;
  io_uring_cqe* cqes = nullptr;
  // Each operation in flight by its slot, the completion's user data: the
  // caller's tag, and the entry itself, to queue again when interrupted.
  struct operation {
    io_uring_sqe entry;
    unsigned tag;
    bool in_flight;
  } operations[host_queue_depth] = {};
};

io_queue queue;

long enter_ring(unsigned to_submit, unsigned min_complete, unsigned flags) {
  return syscall(__NR_io_uring_enter, queue.ring, to_submit, min_complete, flags, nullptr, 0);
}

template <class T>
T* at_offset(void* base, unsigned offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

void* map_ring_part(std::size_t size, long long part) {
  return mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, queue.ring, part);
}

// Maps the rings and the submission entries. A failure leaves what was
// mapped: it happens at most once a process.
bool map_rings(const io_uring_params& p) {
  const std::size_t sq_bytes = p.sq_off.array + p.sq_entries * sizeof(unsigned);
  const std::size_t cq_bytes = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
  const bool one_map = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
  void* const sq =
      map_ring_part(one_map ? std::max(sq_bytes, cq_bytes) : sq_bytes, IORING_OFF_SQ_RING);
  if (sq == MAP_FAILED) return false;
  void* const cq = one_map ? sq : map_ring_part(cq_bytes, IORING_OFF_CQ_RING);
  if (cq == MAP_FAILED) return false;
  void* const sqes = map_ring_part(p.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES);
  if (sqes == MAP_FAILED) return false;
  queue.sq_tail = at_offset<unsigned>(sq, p.sq_off.tail);
  queue.sq_mask = *at_offset<unsigned>(sq, p.sq_off.ring_mask);
  queue.sq_array = at_offset<unsigned>(sq, p.sq_off.array);
  queue.sqes = static_cast<io_uring_sqe*>(sqes);
  queue.cq_head = at_offset<unsigned>(cq, p.cq_off.head);
  queue.cq_tail = at_offset<unsigned>(cq, p.cq_off.tail);
  queue.cq_mask = *at_offset<unsigned>(cq, p.cq_off.ring_mask);
  queue.cqes = at_offset<io_uring_cqe>(cq, p.cq_off.cqes);
  return true;
}

// True when the kernel knows the read and write operations (5.6 and later).
bool kernel_can_write() {
  constexpr unsigned ops = 256;
  alignas(io_uring_probe) unsigned char
      space[sizeof(io_uring_probe) + ops * sizeof(io_uring_probe_op)] = {};
  auto* const probe = reinterpret_cast<io_uring_probe*>(space);
  if (syscall(__NR_io_uring_register, queue.ring, IORING_REGISTER_PROBE, probe, ops) < 0) {
    return false;
  }
  const auto knows = [probe](unsigned op) {
    return probe->last_op >= op && (probe->ops[op].flags & IO_URING_OP_SUPPORTED) != 0;
  };
  return knows(IORING_OP_READ) && knows(IORING_OP_WRITE);
}

// Puts one entry on the submission ring and has the kernel take it. When the
// kernel takes nothing, the entry is taken back off the ring.
bool submit(const io_uring_sqe& entry, int& error) {
  const unsigned tail = *queue.sq_tail;  // only this thread moves the tail
  const unsigned index = tail & queue.sq_mask;
  queue.sqes[index] = entry;
  queue.sq_array[index] = index;
  __atomic_store_n(queue.sq_tail, tail + 1, __ATOMIC_RELEASE);
  for (;;) {
    const long taken = enter_ring(1, 0, 0);
    if (taken == 1) return true;
    if (taken < 0 && errno == EINTR) continue;
    error = taken < 0 ? errno : EAGAIN;
    __atomic_store_n(queue.sq_tail, tail, __ATOMIC_RELEASE);
    return false;
  }
}

// Takes the next completion off the ring, waiting for one.
bool next_completion(io_uring_cqe& completion, int& error) {
  for (;;) {
    const unsigned head = *queue.cq_head;
    if (head != __atomic_load_n(queue.cq_tail, __ATOMIC_ACQUIRE)) {
      completion = queue.cqes[head & queue.cq_mask];
      __atomic_store_n(queue.cq_head, head + 1, __ATOMIC_RELEASE);
      return true;
    }
    if (enter_ring(0, 1, IORING_ENTER_GETEVENTS) < 0 && errno != EINTR) {
      error = errno;
      return false;
    }
  }
}

// A no-op through the whole queue: a kernel or a filter that lets the ring
// be made may still refuse to enter it.
bool queue_answers() {
  io_uring_sqe nop{};
  nop.opcode = IORING_OP_NOP;
  int error = 0;
  io_uring_cqe done{};
  return submit(nop, error) && next_completion(done, error) && done.res == 0;
}

bool start_queue(unsigned depth) {
  io_uring_params p{};
  const long ring = syscall(__NR_io_uring_setup, depth, &p);
  if (ring < 0) return false;
  queue.ring = static_cast<int>(ring);
  if (map_rings(p) && kernel_can_write() && queue_answers()) {
    // One kernel worker for file operations: several would write the same
    // file at once and spin on its lock, on a core this thread needs. Only a
    // hint: kernels before 5.15 don't know it and keep their own number.
    unsigned workers[2] = {1, 0};  // bounded (file) work, unbounded work unchanged
    syscall(__NR_io_uring_register, queue.ring, IORING_REGISTER_IOWQ_MAX_WORKERS, workers, 2);
    return true;
  }
  close(queue.ring);
  queue.ring = -1;
  return false;
}

// Queues `entry` in a free slot. Straight to the kernel's workers: tried at
// once, a buffered transfer would copy on this thread, and nothing would
// overlap.
bool queue_entry(io_uring_sqe entry, unsigned tag, int& error) {
  std::size_t slot = 0;
  while (slot < host_queue_depth && queue.operations[slot].in_flight) ++slot;
  if (slot == host_queue_depth) {
    error = EBUSY;  // more than the queue takes at a time
    return false;
  }
  entry.flags = IOSQE_ASYNC;
  entry.user_data = slot;
  if (!submit(entry, error)) return false;
  queue.operations[slot] = {entry, tag, true};
  return true;
}

// Queues a read or a write.
bool queue_transfer(unsigned char operation, host_file file, const char* data, std::size_t size,
                    std::uint64_t offset, unsigned tag, int& error) {
  io_uring_sqe transfer{};
  transfer.opcode = operation;
  transfer.fd = fd_of(file);
  transfer.addr = reinterpret_cast<std::uintptr_t>(data);
  transfer.len = static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30));
  transfer.off = offset;
  return queue_entry(transfer, tag, error);
}

}  // namespace

bool host_start_queue() {
  if (!queue.tried) {
    queue.tried = true;
    queue.started = start_queue(host_queue_depth);
  }
  return queue.started;
}

bool host_queue_write(host_file file, const char* data, std::size_t size, std::uint64_t offset,
                      unsigned tag, int& error) {
  return queue_transfer(IORING_OP_WRITE, file, data, size, offset, tag, error);
}

bool host_queue_read(host_file file, char* data, std::size_t size, std::uint64_t offset,
                     unsigned tag, int& error) {
  return queue_transfer(IORING_OP_READ, file, data, size, offset, tag, error);
}

bool host_queue_fill(void* block, std::size_t size, unsigned tag, int& error) {
  const page_range pages = whole_pages_in(block, size);
  io_uring_sqe fill{};
  fill.opcode = IORING_OP_MADVISE;
  fill.addr = reinterpret_cast<std::uintptr_t>(pages.start);
  fill.len = static_cast<unsigned>(std::min<std::size_t>(pages.size, 1U << 30));
  fill.fadvise_advice = MADV_POPULATE_WRITE;  // backed as a write would back them
  return queue_entry(fill, tag, error);
}

bool host_next_result(host_queue_result& result, int& error) {
  for (;;) {
    io_uring_cqe done{};
    if (!next_completion(done, error)) return false;
    if (done.user_data >= host_queue_depth) continue;  // none of ours
    auto& operation = queue.operations[done.user_data];
    // Interrupted before a byte moved: the same operation again.
    if ((done.res == -EINTR || done.res == -EAGAIN) && submit(operation.entry, error)) continue;
    operation.in_flight = false;
    result.tag = operation.tag;
    result.count = done.res < 0 ? -1 : done.res;
    result.error = done.res < 0 ? -done.res : 0;
    return true;
  }
}

#else

bool host_start_queue() {
  return false;
}

bool host_queue_write(host_file, const char*, std::size_t, std::uint64_t, unsigned, int& error) {
  error = ENOSYS;
  return false;
}

bool host_queue_read(host_file, char*, std::size_t, std::uint64_t, unsigned, int& error) {
  error = ENOSYS;
  return false;
}

bool host_queue_fill(void*, std::size_t, unsigned, int& error) {
  error = ENOSYS;
  return false;
}

bool host_next_result(host_queue_result&, int& error) {
  error = ENOSYS;
  return false;
}

#endif

bool host_cut_file(host_file file, std::uint64_t size, int& error) {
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
  // Huge pages fill the 2 MiB-aligned stretches inside.
  const page_range pages = whole_pages_in(block, size);
  if (pages.size == 0) return;
  madvise(pages.start, pages.size, MADV_HUGEPAGE);
}

int host_out_of_memory_error() {
  return ENOMEM;
}
