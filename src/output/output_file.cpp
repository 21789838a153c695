// Buffered output files over the host's file calls, keeping the first failure.
#include "output/output_file.h"

#include <algorithm>
#include <cstring>

#include "host/platform.h"

namespace {

void fail(output_file& out, const char* step, int error) {
  if (out.error != 0) return;
  out.error = error;
  out.failed_step = step;
}

// Gives up a file that was opened but must not be written.
bool refuse_open_file(output_file& out, int error) {
  int ignored = 0;
  host_close(out.file, ignored);
  fail(out, "create", error);
  return false;
}

}  // namespace

void flush_output_buffer(output_file& out) {
  if (out.used == 0) return;
  int error = 0;
  if (out.error == 0 && !host_write_text(out.file, out.buffer, out.used, error)) {
    fail(out, "write", error);
  }
  out.used = 0;
}

bool create_output(output_file& out, std::string_view name, const host_file_id& keep) {
  out.name.assign(name);
  out.used = 0;
  out.error = 0;
  out.failed_step = "";
  int error = 0;
  if (!host_open_write(name, out.file, error)) {
    fail(out, "create", error);
    return false;
  }
  // The name was checked against the input before, but it may lead to it
  // now (a link made since): only the open file's identity is sure.
  if (is_same_file(host_file_identity(out.file), keep)) {
    return refuse_open_file(out, error_would_replace_kept_file);
  }
  if (!host_cut_file(out.file, 0, error)) return refuse_open_file(out, error);
  out.is_open = true;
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
  out.is_open = false;
  int error = 0;
  if (!host_close(out.file, error)) fail(out, "close", error);
  return out.error == 0;
}

std::string output_failure_text(const output_file& out) {
  const std::string reason = out.error == error_would_replace_kept_file
                                 ? "it would replace the input file"
                                 : host_error_text(out.error);
  return std::string("cannot ") + out.failed_step + " file " + out.name + ": " + reason;
}
