// The input file read a buffer at a time, split into lines and fields, and
// parsed straight into the sample table.
#include "input_reader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "number_parse.h"
#include "number_render.h"
#include "platform.h"
#include "run_state.h"

namespace {

constexpr std::size_t initial_buffer = 1 << 20;

const char* skip_space(const char* p, const char* last) {
  while (p != last && is_space(*p)) ++p;
  return p;
}

const char* skip_field(const char* p, const char* last) {
  while (p != last && !is_space(*p)) ++p;
  return p;
}

// skip_field for a line that ends in a line feed with 8 readable bytes
// after it: a word at a time up to the first byte below '!', which the line
// feed bounds.
const char* skip_field_in_room(const char* p, const char* last) {
  if constexpr (std::endian::native == std::endian::little) {
    using parse_detail::repeat_byte;
    for (;;) {
      const std::uint64_t word = parse_detail::load8(p);
      // The lowest byte marked is exactly the first below '!'; a borrow may
      // only mark bytes after it.
      const std::uint64_t below = (word - repeat_byte(0x21)) & ~word & repeat_byte(0x80);
      if (below != 0) {
        p += std::countr_zero(below) >> 3;
        break;
      }
      p += 8;
    }
  }
  return skip_field(p, last);  // at once at a space; on past other control bytes
}

// The start of the field after `p`, which is inside a field or at its end;
// `last` when the line has no more fields. p[1] must be readable.
const char* next_field_in_room(const char* p, const char* last) {
  // Fields are mostly separated by one blank or tab; every byte above the
  // blank starts a field.
  const auto separator = static_cast<unsigned char>(p[0]);
  if ((separator == ' ' || separator == '\t') && static_cast<unsigned char>(p[1]) > ' ') {
    return p + 1;
  }
  return skip_space(skip_field(p, last), last);
}

// next_field_in_room for any `p` up to `last`.
const char* next_field(const char* p, const char* last) {
  if (last - p >= 2) return next_field_in_room(p, last);
  return skip_space(skip_field(p, last), last);
}

// Moves the unread bytes to the front, and grows the buffer when they fill
// it. False when it cannot grow: one line fills a buffer of max_line_bytes,
// or memory ran out. Since the buffer never grows past that, no line found in
// it can be longer, and the per-line path needs no length check.
bool make_room() {
  input_file_record& in = input_file;
  const std::size_t unread = in.end - in.begin;
  if (in.begin > 0) {
    std::memmove(in.buffer, in.buffer + in.begin, unread);
    in.begin = 0;
    in.end = unread;
  }
  if (in.end < in.capacity) return true;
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

// Reads more of the file behind the unread bytes. False when nothing more
// can come: at the end of the file, after a read error (kept in the record),
// or when a line is too long.
bool refill() {
  input_file_record& in = input_file;
  if (in.at_end || !make_room()) return false;
  const long long got = host_read(in.file, in.buffer + in.end, in.capacity - in.end, in.error);
  if (got <= 0) {
    in.at_end = true;
    in.failed = got < 0;
    return false;
  }
  in.end += static_cast<std::size_t>(got);
  return true;
}

}  // namespace

// Only the filled part can be non-zero: the rest is static storage that was
// never written, and leaving it alone spares touching up to 72 MB.
void clear_table() {
  for (int row = 0; row < table_extent.filled_rows; ++row) {
    std::memset(sample_table[row], 0,
                sizeof(float) * static_cast<std::size_t>(table_extent.filled_lines));
  }
  table_extent = {};
}

bool open_input_file(std::string_view name) {
  input_file_record& in = input_file;
  in.error = 0;
  in.identity = {};
  if (!in.name.assign(name)) return false;
  if (!host_open_read(name, in.file, in.error)) return false;
  if (in.buffer == nullptr) {
    in.buffer = static_cast<char*>(std::malloc(initial_buffer));
    if (in.buffer == nullptr) {
      int ignored = 0;
      host_close(in.file, ignored);
      in.error = host_out_of_memory_error();
      return false;
    }
    in.capacity = initial_buffer;
  }
  in.begin = in.end = 0;
  in.at_end = in.failed = in.line_too_long = false;
  in.lines_read = 0;
  in.identity = host_file_identity(in.file);
  in.is_open = true;
  return true;
}

std::string input_open_failure_text() {
  return "cannot open file " + std::string(input_file.name.view()) + ": " +
         host_error_text(input_file.error);
}

std::string_view input_file_name() {
  return input_file.name.view();
}

bool is_input_file(std::string_view name) {
  return is_same_file(host_name_identity(name), input_file.identity);
}

const host_file_id& input_file_identity() {
  return input_file.identity;
}

bool read_line(std::string_view& line) {
  input_file_record& in = input_file;
  if (!in.is_open) return false;
  std::size_t scanned = 0;  // bytes of this line already searched for a line feed
  for (;;) {
    const char* const start = in.buffer + in.begin;
    const std::size_t available = in.end - in.begin;
    const void* const feed = std::memchr(start + scanned, '\n', available - scanned);
    if (feed != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
      line = {start, length};
      in.begin += length;
      return true;
    }
    scanned = available;
    if (!refill()) {
      // A last line without a line feed is a line; the bytes a read error
      // cut off are not, nor is the start of a line that is too long.
      if (in.failed || in.line_too_long) in.begin = in.end;
      if (in.end == in.begin) return false;
      line = {in.buffer + in.begin, in.end - in.begin};
      in.begin = in.end;
      return true;
    }
  }
}

std::int32_t read_header_lines(std::int32_t count, void (*echo)(std::int32_t, std::string_view)) {
  std::int32_t read = 0;
  std::string_view line;
  while (read < count && read_line(line)) {
    echo(read, line);
    ++read;
  }
  input_file.lines_read += read;
  return read;
}

namespace {

// Reads the fields of one data line, from the index field's end `c` to the
// line's end `last`, into column p of rows 0 to columns - 1. Returns how
// many fields the line supplied. Numbers may be parsed against `read_end`,
// the end of what was read, rather than the end of the line: none can run
// past the line feed that ends a line. `in_room`: the line ends in a line
// feed with data_number_room bytes read after its end.
std::size_t read_fields(const char* c, const char* last, const char* read_end, bool in_room,
                        std::size_t columns, std::int32_t p) {
  std::size_t i = 0;
  if (in_room) {
    // The line ends in a line feed with room after it for every field's
    // parse and for the separator check, so both skip their bounds checks.
    for (; i < columns; ++i) {
      c = next_field_in_room(c, last);
      if (c == last) break;
      c = parse_data_number_in_room(c, read_end, sample_table[i][p]);
    }
    return i;
  }
  for (; i < columns; ++i) {
    c = next_field(c, last);
    if (c == last) break;
    c = parse_data_number(c, read_end, sample_table[i][p]);
  }
  return i;
}

// Counts a data line with fewer fields than asked for. Out of line and in
// the record, so that the reading loop keeps no register for it.
[[gnu::noinline]] void note_short_line(std::size_t fields) {
  ++input_file.short_lines;
  input_file.fullest_short_line = std::max(input_file.fullest_short_line, fields);
}

}  // namespace

data_read_result read_data_lines(int total_columns) {
  input_file.short_lines = 0;
  input_file.fullest_short_line = 0;
  data_read_result result;
  const auto columns = static_cast<std::size_t>(std::clamp(total_columns, 0, max_total_columns));
  std::string_view line;
  std::int32_t p = 0;
  std::int64_t blank_lines = 0;
  while (read_line(line)) {
    const char* const last = line.data() + line.size();
    const char* c = skip_space(line.data(), last);
    if (c == last) {  // a blank line is not a data line
      ++blank_lines;
      continue;
    }
    if (p == max_data_lines) {
      result.more_than_limit = true;
      break;
    }
    const char* const read_end = input_file.buffer + input_file.end;
    const bool in_room = read_end - last >= data_number_room;
    c = in_room ? skip_field_in_room(c, last) : skip_field(c, last);  // the index
    std::size_t i = read_fields(c, last, read_end, in_room, columns, p);
    if (i < columns) {
      // Fields the line lacks keep the previous line's values, 0 on the
      // first. Only short lines are counted, so full ones cost nothing more.
      note_short_line(i);
      for (; i < columns; ++i) sample_table[i][p] = p > 0 ? sample_table[i][p - 1] : 0.0f;
    }
    ++p;
  }
  result.line_count = p;
  result.fullest_line_fields =
      static_cast<int>(input_file.short_lines < p ? columns : input_file.fullest_short_line);
  input_file.lines_read += p + blank_lines + static_cast<std::int64_t>(result.more_than_limit);
  table_extent.filled_rows = std::max(table_extent.filled_rows, static_cast<int>(columns));
  table_extent.filled_lines = std::max(table_extent.filled_lines, p);
  return result;
}

bool input_read_failed() {
  return input_file.failed || input_file.line_too_long;
}

std::string input_read_failure_text() {
  const std::string name(input_file.name.view());
  if (input_file.line_too_long) {
    return "line " + render_integer(input_file.lines_read + 1) + " of " + name +
           " is longer than 16 MiB, so " + name +
           " is probably not a text file; that line and the lines after it were not converted";
  }
  return "reading " + name + " failed: " + host_error_text(input_file.error) +
         "; the lines after it were not converted";
}

void close_input() {
  input_file_record& in = input_file;
  if (!in.is_open) return;
  int error = 0;
  host_close(in.file, error);
  in.is_open = false;
}
