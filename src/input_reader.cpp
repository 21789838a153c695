// The input file read a buffer at a time, split into lines and fields, and
// parsed straight into the sample table.
#include "input_reader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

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
  if (in.spare_capacity > in.capacity && !in.reading_ahead) {
    // The spare grew for an earlier long line: this one moves there rather
    // than a second buffer growing as large.
    std::memcpy(in.spare, in.buffer, in.end);
    std::swap(in.buffer, in.spare);
    std::swap(in.capacity, in.spare_capacity);
    return true;
  }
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

// Ends the reading after `got` bytes came: at the end of the file (0) or
// after a read error (-1). False when it ended.
bool took_bytes(long long got) {
  input_file_record& in = input_file;
  if (got > 0) return true;
  in.at_end = true;
  in.failed = got < 0;
  return false;
}

// took_bytes for `got` bytes read into the buffer behind its end: they join
// the unread ones.
bool appended(long long got) {
  input_file_record& in = input_file;
  if (!took_bytes(got)) return false;
  in.end += static_cast<std::size_t>(got);
  in.offset += static_cast<std::uint64_t>(got);
  return true;
}

// The bytes kept in front of what is read ahead, for the start of a line
// that the block before it cut.
constexpr std::size_t line_start_room = 64 << 10;

constexpr unsigned read_tag = 0;
constexpr unsigned fill_tag = 1;

// The lines of a region filled ahead: 512 KiB of a table row, 2 MiB of the
// time texts. The region of the parse and the one after it may be filled.
constexpr std::int32_t fill_region_lines = 1 << 17;

// Queues the fill of the next stretch when none is in flight and its region
// may be filled. The time texts are the channel files' record; only their
// memory is touched, for the time column rendered after the reading.
void fill_next_stretch() {
  input_file_record& in = input_file;
  if (in.filling || in.fill_stopped || !in.queued) return;
  if (in.fill_line >= std::min(in.fill_before, max_data_lines)) return;
  const auto lines =
      static_cast<std::size_t>(std::min(fill_region_lines, max_data_lines - in.fill_line));
  const bool in_table = in.fill_row < in.fill_rows;
  void* const block = in_table ? static_cast<void*>(&sample_table[in.fill_row][in.fill_line])
                               : static_cast<void*>(time_text[in.fill_line]);
  const std::size_t size = lines * (in_table ? sizeof(float) : sizeof time_text[0]);
  int error = 0;
  in.filling = host_queue_fill(block, size, fill_tag, error);
  in.fill_stopped = !in.filling;
  if (++in.fill_row > in.fill_rows) {
    in.fill_row = 0;
    in.fill_line += fill_region_lines;
  }
}

// Lets the parse at line `line` have the region after its own filled.
void fill_ahead_of(std::int32_t line) {
  input_file_record& in = input_file;
  in.fill_before = line + 2 * fill_region_lines;
  fill_next_stretch();
}

// Waits for the next result of the reader's queue. A fill's ends the fill in
// flight and queues the next one; after a failed fill no more are queued.
// False with `error` when the host could not wait: nothing is then taken as
// in flight.
bool take_result(host_queue_result& result, int& error) {
  input_file_record& in = input_file;
  if (!host_next_result(result, error)) {
    in.filling = false;
    in.fill_stopped = true;
    return false;
  }
  if (result.tag != fill_tag) return true;
  in.filling = false;
  if (result.count < 0) in.fill_stopped = true;
  fill_next_stretch();
  return true;
}

// Queues the read of the file's next block into the spare buffer, after the
// room for a line's start.
void read_ahead() {
  input_file_record& in = input_file;
  in.reading_ahead =
      host_queue_read(in.file, in.spare + line_start_room, in.spare_capacity - line_start_room,
                      in.offset, read_tag, in.error);
}

// Waits for the read in flight: the count of bytes it read, or -1 with the
// error kept.
long long take_read() {
  input_file_record& in = input_file;
  in.reading_ahead = false;
  host_queue_result result;
  do {
    if (!take_result(result, in.error)) return -1;
  } while (result.tag == fill_tag);
  if (result.count < 0) in.error = result.error;
  return result.count;
}

// Reads through the queue into the buffer itself, waiting: for a line too
// long for the room in front of a block read ahead.
bool refill_in_place() {
  input_file_record& in = input_file;
  if (in.reading_ahead) take_read();  // dropped: those bytes are read again below
  if (!make_room()) return false;
  long long got = -1;
  if (host_queue_read(in.file, in.buffer + in.end, in.capacity - in.end, in.offset, read_tag,
                      in.error)) {
    got = take_read();
  }
  return appended(got);
}

// Reading ahead: the block read while the buffer was parsed becomes the
// buffer, with the start of the cut line put in front of it, and the next
// block is read into what was the buffer.
bool refill_through_queue() {
  input_file_record& in = input_file;
  const std::size_t unread = in.end - in.begin;
  if (unread > line_start_room) return refill_in_place();
  if (!in.reading_ahead) read_ahead();
  const long long got = in.reading_ahead ? take_read() : -1;
  if (!took_bytes(got)) return false;
  char* const front = in.spare + line_start_room - unread;
  std::memcpy(front, in.buffer + in.begin, unread);
  std::swap(in.buffer, in.spare);
  std::swap(in.capacity, in.spare_capacity);
  in.begin = static_cast<std::size_t>(front - in.buffer);
  in.end = line_start_room + static_cast<std::size_t>(got);
  in.offset += static_cast<std::uint64_t>(got);
  read_ahead();
  return true;
}

// Stops the filling and waits for whatever the reader has in flight, so that
// the queue is free for its next user.
void free_queue() {
  input_file_record& in = input_file;
  in.fill_stopped = true;
  if (in.reading_ahead) take_read();
  host_queue_result result;
  int error = 0;
  while (in.filling && take_result(result, error)) {
  }
}

// Reads go through the host's queue from queue_sizes.read_ahead_from bytes
// on, when the host has one and the spare buffer can be had. The direct
// reads before moved the file's position as far as the queue's reads start.
void start_reading_ahead() {
  input_file_record& in = input_file;
  in.tried_queue = true;
  if (!host_start_queue()) return;
  if (in.spare == nullptr) {
    in.spare = static_cast<char*>(std::malloc(initial_buffer));
    if (in.spare == nullptr) return;
    in.spare_capacity = initial_buffer;
  }
  in.queued = true;
  fill_next_stretch();
}

// Reading directly: the file's own position, one read at a time.
bool refill_directly() {
  input_file_record& in = input_file;
  if (!make_room()) return false;
  return appended(host_read(in.file, in.buffer + in.end, in.capacity - in.end, in.error));
}

// Reads more of the file behind the unread bytes. False when nothing more
// can come: at the end of the file, after a read error, or when a line is
// too long.
bool refill() {
  input_file_record& in = input_file;
  if (in.at_end) return false;
  if (!in.tried_queue && in.offset >= queue_sizes.read_ahead_from) start_reading_ahead();
  return in.queued ? refill_through_queue() : refill_directly();
}

}  // namespace

// Only the filled part can be non-zero: the rest is static storage that was
// never written, and leaving it alone spares touching up to 72 MB.
void clear_table() {
  host_advise_large_block(sample_table, sizeof sample_table);
  for (int row = 0; row < table_extent.filled_rows; ++row) {
    std::memset(sample_table[row], 0,
                sizeof(float) * static_cast<std::size_t>(table_extent.filled_lines));
  }
  table_extent = {};
}

bool open_input_file(std::string_view name) {
  input_file_record& in = input_file;
  in.error = 0;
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
  in.queued = in.tried_queue = in.reading_ahead = false;
  in.filling = in.fill_stopped = false;
  in.fill_line = in.fill_before = 0;
  in.fill_row = in.fill_rows = 0;
  in.offset = 0;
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
  return input_file.is_open && host_is_same_file(name, input_file.file);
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
  input_file.fill_rows = static_cast<int>(columns);
  std::int32_t next_fill_step = 0;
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
    if (p == next_fill_step) {
      fill_ahead_of(p);
      next_fill_step += fill_region_lines;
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
  free_queue();
  int error = 0;
  host_close(in.file, error);
  in.is_open = false;
}
