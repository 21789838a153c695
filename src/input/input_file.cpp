// The input file's buffer over the host's reads: refilled behind the unread
// bytes, grown for a long line, and every failure kept for the caller.
#include "input/input_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/platform.h"
#include "input/utf16_text.h"
#include "number/number_render.h"

input_file_record input_file;

namespace {

constexpr std::size_t initial_buffer = 1 << 20;

// Moves the unread bytes to the front, and grows the buffer when they fill
// it. False when it cannot grow: one line fills a buffer of max_line_bytes,
// or memory ran out. Since the buffer never grows past that, no line found in
// it can be longer, and the per-line path needs no length check.
bool make_room(input_file_record& in) {
  const std::size_t unread = in.end - in.begin;
  if (in.begin > 0) {
    std::memmove(in.buffer, in.buffer + in.begin, unread);
    in.begin = 0;
    in.end = unread;
  }
  // Room for a code point's UTF-8 when UTF-16 is turned into it.
  const std::size_t room = in.utf16_order != 0 ? 4 : 1;
  if (in.end + room <= in.capacity) return true;
  if (in.capacity >= max_line_bytes) {
    in.at_end = true;
    in.line_too_long = true;
    return false;
  }
  const std::size_t grown = std::min(in.capacity * 2, max_line_bytes);
  char* const bigger = static_cast<char*>(std::realloc(in.buffer, grown));
  if (bigger == nullptr) {
    in.at_end = true;
    in.failed = true;
    in.error = host_out_of_memory_error();
    return false;
  }
  in.buffer = bigger;
  in.capacity = grown;
  return true;
}

// Looks at the file's first bytes, once: a UTF-16 byte-order mark (FF FE
// or FE FF) is noted, a UTF-8 one (EF BB BF, as spreadsheet programs write
// it) is taken, so that the first line starts with its own text.
void look_at_start(input_file_record& in) {
  in.start_seen = true;
  const auto* const bytes = reinterpret_cast<const unsigned char*>(in.buffer + in.begin);
  const std::size_t size = in.end - in.begin;
  if (size >= 2 && utf16_order_of(bytes) != 0) {
    // The bytes after the mark wait to be turned into UTF-8.
    in.utf16_order = utf16_order_of(bytes);
    in.utf16_bytes.assign(in.buffer + in.begin + 2, size - 2);
    in.utf16_read_all = in.at_end;
    in.at_end = false;
    in.end = in.begin;
    return;
  }
  if (size >= 4) {
    const bool little = bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0;
    const bool big = bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0;
    in.utf16 = little || big;
  }
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) in.begin += 3;
}

// Turns as much of the UTF-16 bytes waiting as the buffer has room for into
// UTF-8 behind the unread bytes; returns how many bytes it wrote.
std::size_t turn_utf16(input_file_record& in) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(in.utf16_bytes.data());
  const std::size_t size = in.utf16_bytes.size();
  const std::size_t start = in.end;
  std::size_t taken = 0;
  while (in.capacity - in.end >= 4) {
    std::uint32_t point = 0;
    const std::size_t took =
        take_utf16_point(bytes + taken, size - taken, in.utf16_order, !in.utf16_read_all, point);
    if (took == 0) break;
    taken += took;
    in.end += put_utf8(point, in.buffer + in.end);
  }
  in.utf16_bytes.erase(0, taken);
  return in.end - start;
}

// read_more_input for UTF-16 text: its bytes read a block at a time and
// turned into UTF-8.
bool read_more_utf16(input_file_record& in) {
  static char block[1 << 16];
  for (;;) {
    if (in.at_end || !make_room(in)) return false;
    if (turn_utf16(in) > 0) return true;
    if (in.utf16_read_all) {
      in.at_end = true;
      return false;
    }
    const long long got = host_read(in.file, block, sizeof block, in.error);
    if (got <= 0) {
      in.utf16_read_all = true;
      in.failed = got < 0;
      continue;
    }
    in.utf16_bytes.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool open_input_file(input_file_record& in, std::string_view name) {
  in.error = 0;
  in.identity = {};
  if (!in.name.assign(name)) return false;
  if (!host_open_read(name, in.file, in.error)) return false;
  in.buffer = static_cast<char*>(std::malloc(initial_buffer));
  if (in.buffer == nullptr) {
    int ignored = 0;
    host_close(in.file, ignored);
    in.error = host_out_of_memory_error();
    return false;
  }
  in.capacity = initial_buffer;
  in.begin = in.end = 0;
  in.at_end = in.failed = in.line_too_long = false;
  in.start_seen = in.utf16 = false;
  in.utf16_order = 0;
  in.utf16_bytes.clear();
  in.utf16_read_all = false;
  in.lines_read = 0;
  in.identity = host_file_identity(in.file);
  in.in_memory = false;
  in.is_open = true;
  return true;
}

bool open_input_bytes(input_file_record& in, std::string_view name, std::string_view bytes) {
  in.error = 0;
  in.identity = {};
  if (!in.name.assign(name)) return false;
  in.buffer = static_cast<char*>(std::malloc(std::max<std::size_t>(bytes.size(), 1)));
  if (in.buffer == nullptr) {
    in.error = host_out_of_memory_error();
    return false;
  }
  if (!bytes.empty()) std::memcpy(in.buffer, bytes.data(), bytes.size());
  in.capacity = in.end = bytes.size();
  in.begin = 0;
  in.at_end = true;
  in.failed = in.line_too_long = false;
  in.start_seen = in.utf16 = false;
  in.utf16_order = 0;
  in.utf16_bytes.clear();
  in.utf16_read_all = false;
  look_at_start(in);
  in.lines_read = 0;
  in.in_memory = true;
  in.is_open = true;
  return true;
}

std::string input_open_failure_text(const input_file_record& in) {
  return "cannot open file " + std::string(in.name.view()) + ": " + host_error_text(in.error);
}

std::string_view input_file_name(const input_file_record& in) {
  return in.name.view();
}

bool is_input_file(const input_file_record& in, std::string_view name) {
  return is_same_file(host_name_identity(name), in.identity);
}

const host_file_id& input_file_identity(const input_file_record& in) {
  return in.identity;
}

bool read_more_input(input_file_record& in) {
  if (in.utf16_order != 0) return read_more_utf16(in);
  if (in.at_end || !make_room(in)) return false;
  const long long got = host_read(in.file, in.buffer + in.end, in.capacity - in.end, in.error);
  if (got <= 0) {
    in.at_end = true;
    in.failed = got < 0;
    if (!in.start_seen) look_at_start(in);  // a file of fewer than 3 bytes
    return in.utf16_order != 0 && read_more_utf16(in);
  }
  in.end += static_cast<std::size_t>(got);
  if (!in.start_seen && in.end >= 3) look_at_start(in);
  if (in.utf16_order != 0) return read_more_utf16(in);
  return true;
}

bool only_space_follows(input_file_record& in) {
  for (std::size_t k = in.begin;; ++k) {
    if (k == in.end) {
      const std::size_t taken = in.end - in.begin;  // all blank
      if (!read_more_input(in)) return in.at_end && !in.failed && !in.line_too_long;
      k = in.begin + taken;
    }
    const char c = in.buffer[k];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
}

std::string_view read_ahead(input_file_record& in, std::int32_t lines, std::size_t bytes) {
  // Counted from the unread bytes' start, which a refill moves.
  std::size_t scanned = 0;
  std::int64_t feeds = 0;
  for (;;) {
    const char* const start = unread_input(in);
    const auto available = static_cast<std::size_t>(input_read_end(in) - start);
    for (; scanned < available; ++scanned) {
      if (start[scanned] != '\n') continue;
      ++feeds;
      if (feeds > lines || scanned + 1 >= bytes) return {start, available};
    }
    if (!read_more_input(in)) return {unread_input(in), in.end - in.begin};
  }
}

bool input_begins_as_utf16(const input_file_record& in) {
  return in.utf16;
}

bool input_is_utf16_text(const input_file_record& in) {
  return in.utf16_order != 0;
}

bool input_read_failed(const input_file_record& in) {
  return in.failed || in.line_too_long;
}

std::string input_read_failure_text(const input_file_record& in, std::int64_t lines_before) {
  const std::string name(in.name.view());
  if (in.line_too_long) {
    return "line " + render_integer(lines_before + 1) + " of " + name +
           " is longer than 16 MiB, so " + name +
           " is probably not a text file; that line and the lines after it were not converted";
  }
  return "reading " + name + " failed: " + host_error_text(in.error) +
         "; the lines after it were not converted";
}

bool read_line_the_long_way(input_file_record& in, std::string_view& line, std::size_t scanned) {
  if (!input_is_open(in)) return false;
  for (;;) {
    if (!read_more_input(in)) {
      // A last line without a line feed is a line; the bytes a read error
      // cut off are not, nor is the start of a line that is too long.
      const char* const rest = unread_input(in);
      take_input(in, input_read_end(in));
      if (input_read_failed(in) || rest == input_read_end(in)) return false;
      line = {rest, static_cast<std::size_t>(input_read_end(in) - rest)};
      ++in.lines_read;
      return true;
    }
    const char* const start = unread_input(in);
    const auto available = static_cast<std::size_t>(input_read_end(in) - start);
    const void* const feed = std::memchr(start + scanned, '\n', available - scanned);
    if (feed != nullptr) {
      const char* const next = static_cast<const char*>(feed) + 1;
      line = {start, static_cast<std::size_t>(next - start)};
      take_input(in, next);
      ++in.lines_read;
      return true;
    }
    scanned = available;
  }
}

std::int32_t read_header_lines(input_file_record& in, std::int32_t count,
                               void (*echo)(std::int32_t, std::string_view)) {
  std::int32_t read = 0;
  std::string_view line;
  while (read < count && read_line(in, line)) {
    echo(read, line);
    ++read;
  }
  return read;
}

void close_input(input_file_record& in) {
  if (!in.is_open) return;
  int error = 0;
  if (!in.in_memory) host_close(in.file, error);
  std::free(in.buffer);
  in.buffer = nullptr;
  in.utf16_bytes.clear();
  in.utf16_bytes.shrink_to_fit();
  in.capacity = in.begin = in.end = 0;
  in.is_open = false;
}
