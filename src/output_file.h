// Buffered text output files whose every failure is kept for the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform.h"

// The blocks of a file written behind: while the host writes full blocks,
// the next one is filled. Owned, with its blocks, by whoever owns the file.
inline constexpr unsigned ring_blocks = 4;
static_assert(ring_blocks <= host_queue_depth);
struct output_ring {
  char* blocks[ring_blocks] = {};  // each `capacity` bytes of the file's record
  bool queued = false;             // the host's queue carries this file
  unsigned filling = 0;            // the block being filled
  // Per block handed over: its next byte to write, how many are left, and
  // where in the file they go. `left` is 0 for a block that is back.
  const char* next[ring_blocks] = {};
  std::size_t left[ring_blocks] = {};
  std::uint64_t offset[ring_blocks] = {};
  std::uint64_t handed_over = 0;  // bytes of the file handed to the host
  // The first byte that a failure left unwritten; later blocks may have
  // reached the file after it, and are cut off at the close.
  std::uint64_t failed_at = UINT64_MAX;
};

// An output file being written. After the first failure, further writes are
// dropped and the failure is kept, so a caller may check once at close.
struct output_file {
  host_file file;
  std::string name;
  char* buffer = nullptr;  // the block being filled, owned by whoever owns the record
  std::size_t used = 0;
  std::size_t capacity = 0;
  output_ring* ring = nullptr;  // none: each block is written before the next is filled
  bool write_behind = false;    // the owner wants the file written behind, through the ring
  bool is_open = false;
  int error = 0;                 // first failure's host error code, 0 if none
  const char* failed_step = "";  // "create", "write" or "close"
};

// Creates or replaces `name`, writing through the record's buffer, or behind
// through its ring when the owner wants that and the host's queue takes it.
// On failure returns false with the reason in `out`.
bool create_output(output_file& out, std::string_view name);

// Hands the buffer to the file and starts an empty one; a failure is kept in
// `out`.
void flush_output_buffer(output_file& out);

// Appends text; the buffer goes to the file when it fills.
void write_output(output_file& out, std::string_view text);

// Room for `size` more bytes at the end of the buffer (size <= capacity):
// write into it and then call commit_output.
// Inline: the channel files call it once a line.
inline char* reserve_output(output_file& out, std::size_t size) {
  if (out.capacity - out.used < size) flush_output_buffer(out);
  return out.buffer + out.used;
}
inline void commit_output(output_file& out, char* end) {
  out.used = static_cast<std::size_t>(end - out.buffer);
}

// Writes what is buffered, waits for every block written behind, and closes.
// True when every step succeeded; then the file holds every byte written.
// After a failed write it holds the bytes before the first one lost.
bool close_output(output_file& out);

// "cannot write file run1.3: No space left on device", for a failed file.
std::string output_failure_text(const output_file& out);
