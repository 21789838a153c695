// Buffered output files over the host's file calls, keeping the first failure.
// A file with a ring of blocks may be written behind through the host's
// queue: full blocks go to the host while the next is filled, and each comes
// back before it is filled again.
#include "output_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform.h"

namespace {

void fail(output_file& out, const char* step, int error) {
  if (out.error != 0) return;
  out.error = error;
  out.failed_step = step;
}

// The bytes of the file from `at` on did not all reach it.
void lose_bytes_from(output_file& out, std::uint64_t at, int error) {
  fail(out, "write", error);
  out.ring->failed_at = std::min(out.ring->failed_at, at);
}

// Block `b` is back from the host: it may be filled again.
void give_back(output_ring& r, unsigned b) {
  r.left[b] = 0;
}

bool any_in_flight(const output_ring& r) {
  return std::any_of(std::begin(r.left), std::end(r.left), [](std::size_t n) { return n != 0; });
}

// Queues what is left of block `b`.
void queue_block(output_file& out, unsigned b) {
  output_ring& r = *out.ring;
  int error = 0;
  if (host_queue_write(out.file, r.next[b], r.left[b], r.offset[b], b, error)) return;
  lose_bytes_from(out, r.offset[b], error);
  give_back(r, b);
}

// The host lost track of its writes: none of them can be counted on, and the
// file is not written behind any more.
void abandon_queue(output_file& out, int error) {
  output_ring& r = *out.ring;
  for (unsigned b = 0; b < ring_blocks; ++b) {
    if (r.left[b] != 0) lose_bytes_from(out, r.offset[b], error);
    give_back(r, b);
  }
  lose_bytes_from(out, r.handed_over, error);
  r.queued = false;
}

// Waits for one queued write to end. A short write queues the rest again; a
// failed one is kept.
void take_result(output_file& out) {
  output_ring& r = *out.ring;
  host_queue_result result;
  int error = 0;
  if (!host_next_result(result, error)) {
    abandon_queue(out, error);
    return;
  }
  const unsigned b = result.tag;
  if (b >= ring_blocks || r.left[b] == 0) return;  // not a write of ours
  if (result.count < 0) {
    lose_bytes_from(out, r.offset[b], result.error);
    give_back(r, b);
    return;
  }
  const auto written = std::min(static_cast<std::size_t>(result.count), r.left[b]);
  r.next[b] += written;
  r.left[b] -= written;
  r.offset[b] += written;
  if (r.left[b] == 0) return;
  if (out.error != 0) {  // the file failed already: its rest is not wanted
    lose_bytes_from(out, r.offset[b], out.error);
    give_back(r, b);
    return;
  }
  queue_block(out, b);
}

// Hands the full block to the host and fills the next one once it is back.
void hand_over(output_file& out) {
  output_ring& r = *out.ring;
  const unsigned b = r.filling;
  if (out.error == 0) {
    r.next[b] = out.buffer;
    r.left[b] = out.used;
    r.offset[b] = r.handed_over;
    r.handed_over += out.used;
    queue_block(out, b);
  }
  out.used = 0;
  r.filling = (b + 1) % ring_blocks;
  while (r.left[r.filling] != 0) take_result(out);
  out.buffer = r.blocks[r.filling];
}

// Waits for every block handed over; after a failure, cuts off what later
// blocks wrote past the first byte lost, so the file holds what was written
// before it.
void finish_writing_behind(output_file& out) {
  output_ring& r = *out.ring;
  while (any_in_flight(r)) take_result(out);
  if (r.failed_at < r.handed_over) {
    int error = 0;
    if (!host_cut_file(out.file, r.failed_at, error)) fail(out, "write", error);
  }
}

void start_ring(output_file& out) {
  output_ring& r = *out.ring;
  r.filling = 0;
  std::fill(std::begin(r.left), std::end(r.left), std::size_t{0});
  r.handed_over = 0;
  r.failed_at = UINT64_MAX;
  r.queued = out.write_behind && host_start_queue();
  out.buffer = r.blocks[0];
}

}  // namespace

void flush_output_buffer(output_file& out) {
  if (out.used == 0) return;
  if (out.ring != nullptr && out.ring->queued) {
    hand_over(out);
    return;
  }
  int error = 0;
  if (out.error == 0 && !host_write_text(out.file, out.buffer, out.used, error)) {
    fail(out, "write", error);
  }
  out.used = 0;
}

bool create_output(output_file& out, std::string_view name) {
  out.name.assign(name);
  out.used = 0;
  out.error = 0;
  out.failed_step = "";
  int error = 0;
  if (!host_create_text(name, out.file, error)) {
    fail(out, "create", error);
    return false;
  }
  out.is_open = true;
  if (out.ring != nullptr) start_ring(out);
  return true;
}

void write_output(output_file& out, std::string_view text) {
  while (!text.empty()) {
    if (out.used == out.capacity) flush_output_buffer(out);
    const std::size_t room = std::min(out.capacity - out.used, text.size());
    std::memcpy(out.buffer + out.used, text.data(), room);
    out.used += room;
    text.remove_prefix(room);
  }
}

bool close_output(output_file& out) {
  if (!out.is_open) return out.error == 0;
  flush_output_buffer(out);
  if (out.ring != nullptr && out.ring->queued) finish_writing_behind(out);
  out.is_open = false;
  int error = 0;
  if (!host_close(out.file, error)) fail(out, "close", error);
  return out.error == 0;
}

std::string output_failure_text(const output_file& out) {
  return std::string("cannot ") + out.failed_step + " file " + out.name + ": " +
         host_error_text(out.error);
}
