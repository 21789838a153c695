// The host seam: console set-up, the key wait and raw file operations. One
// implementation file per host; nothing else in the program is host-specific.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An open file of the host; `value` is the host's descriptor or handle.
struct host_file {
  std::intptr_t value = -1;
};

// True when standard output is a terminal (a console), not a file or pipe.
bool host_stdout_is_terminal();

// A file name as the terminated string the host wants. False for a name with
// a NUL byte inside: cut there, it would silently name another file.
inline bool to_host_name(std::string_view name, std::string& out) {
  if (name.find('\0') != std::string_view::npos) return false;
  out.assign(name);
  return true;
}

// Waits for one key press read from the terminal itself, raw and without
// echo, and restores the terminal: after a key, at the end of the terminal's
// input, and before a terminating signal (or on Windows Ctrl+Break or the
// console's closing) ends the process. Returns at once when there is no
// terminal. Standard output must have been flushed.
void host_wait_for_key();

// Makes a write to a closed pipe fail with an error instead of ending the
// process.
void host_keep_running_on_closed_output();

// Opens `name` for reading as it is on disk (no line-end translation).
// A directory does not open. On failure returns false and sets `error`.
bool host_open_read(std::string_view name, host_file& file, int& error);

// Reads up to `size` bytes; returns the count, 0 at the end of the file, or
// -1 with `error` set.
long long host_read(host_file file, char* data, std::size_t size, int& error);

// Creates or replaces `name` for writing text. On failure returns false and
// sets `error`.
bool host_create_text(std::string_view name, host_file& file, int& error);

// Writes all `size` bytes of text, translating line feeds into the host's
// line end. On failure returns false and sets `error`.
bool host_write_text(host_file file, const char* data, std::size_t size, int& error);

// The host's queue: a host may offer one that reads and writes blocks of a
// file while the program goes on with other work; one user at a time. Its
// reads and writes are at explicit offsets and move bytes as they are, so
// only a host whose text needs no line-end translation offers it; elsewhere
// files are read with host_read and written with host_write_text.

// The most operations the queue takes at a time.
inline constexpr unsigned host_queue_depth = 8;

// Starts the host's queue. Later calls answer the same. False when the host
// has no queue or refuses it here (an old kernel, or one that turns it off);
// nothing else changes then.
bool host_start_queue();

// Queues the write of `size` bytes at byte `offset` of `file`. The bytes must
// stay as they are until the result comes back with its `tag`. False with
// `error` when nothing was queued.
bool host_queue_write(host_file file, const char* data, std::size_t size, std::uint64_t offset,
                      unsigned tag, int& error);

// Queues the read of up to `size` bytes at byte `offset` of `file` into
// `data`, which must not be touched until the result comes back with its
// `tag`. False with `error` when nothing was queued.
bool host_queue_read(host_file file, char* data, std::size_t size, std::uint64_t offset,
                     unsigned tag, int& error);

// Queues the first touch of the whole pages inside [block, block + size),
// memory the program is about to write: the host backs them while the
// program goes on, so that its own first writes find them ready. The bytes
// stay as they are. The result comes back with `tag` and a count of 0, or
// -1 when the host could not back them (the program's writes then do). False
// with `error` when nothing was queued.
bool host_queue_fill(void* block, std::size_t size, unsigned tag, int& error);

// How a queued operation ended: the count of bytes moved, which may be short
// (0 for a read at the end of the file), or -1 with the host's error code.
struct host_queue_result {
  unsigned tag = 0;
  long long count = 0;
  int error = 0;
};

// Waits until a queued operation ends and gives its result. False with
// `error` when the host could not wait; what was queued is then in an
// unknown state.
bool host_next_result(host_queue_result& result, int& error);

// Cuts `file` to its first `size` bytes. On failure returns false and sets
// `error`.
bool host_cut_file(host_file file, std::uint64_t size, int& error);

// Closes a file. On failure (the data may not have reached the disk) returns
// false and sets `error`.
bool host_close(host_file file, int& error);

// True when `name` exists and is the very file that `file` has open, by
// identity (links and other spellings included), not by name.
bool host_is_same_file(std::string_view name, host_file file);

// The host's text for an error code, e.g. "No space left on device".
std::string host_error_text(int error);

// Hints that `block` is large and will be filled: the host may back it with
// huge pages. Without the hint nothing changes but speed.
void host_advise_large_block(void* block, std::size_t size);

// The host's error code for memory that could not be had.
int host_out_of_memory_error();
