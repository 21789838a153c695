// The input file: its name and identity, its bytes, read a buffer at a time
// into a buffer that grows for a long line, and its lines, with what stopped
// the reading. The input reader (input_reader.h) splits the data lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/name_field.h"
#include "host/platform.h"

// The longest input line, its line end included; a longer one ends the
// reading.
inline constexpr std::size_t max_line_bytes = std::size_t{16} << 20;

// An input file, its name and its buffer. Owner: input_file.cpp; the
// procedures below are each handed the record they work on. A record
// holds one open file at a time; close_input gives its buffer back.
struct input_file_record {
  host_file file;
  name_field name;
  bool is_open = false;
  char* buffer = nullptr;  // holds one whole line; grows for longer ones, to max_line_bytes
  std::size_t capacity = 0;
  std::size_t begin = 0;        // first unread byte
  std::size_t end = 0;          // one past the last byte read from the file
  bool at_end = false;          // the file has no more bytes
  bool failed = false;          // a read error ended reading
  bool line_too_long = false;   // a line longer than max_line_bytes ended reading
  int error = 0;                // the host's error code of a failed open or read
  bool start_seen = false;      // the first bytes were looked at (look_at_start)
  bool utf16 = false;           // they look like UTF-16 text without a byte-order mark
  char utf16_order = 0;         // 'l' or 'b': UTF-16 with a mark, turned into UTF-8 as read
  std::string utf16_bytes;      // its bytes read and not yet turned
  bool utf16_read_all = false;  // the file has no more of them
  host_file_id identity;        // which file it is, kept once it is closed
  std::int64_t lines_read = 0;  // lines read_line has handed out since the open
  bool in_memory = false;       // the bytes were handed over, not read from a host file
};

// The run's input file, open from the input question to the data lines'
// end. The layout finder reads a file through a record of its own.
extern input_file_record input_file;

// Opens `name` into `in` for reading as it is on disk and keeps the name.
// False when it does not open (the host's error code is then in in.error)
// or the name is longer than name_capacity.
bool open_input_file(input_file_record& in, std::string_view name);

// Opens `bytes`, a copy of the start of the file `name` read before, as
// the input `in`: its lines read as the file's would, with no host file
// behind them (a pipe can be read once only). False when there is no
// memory for them.
bool open_input_bytes(input_file_record& in, std::string_view name, std::string_view bytes);

// "cannot open file nosuch.txt: No such file or directory", after
// open_input_file failed on a name that fits name_capacity.
std::string input_open_failure_text(const input_file_record& in);

// The name of the file opened into `in`.
std::string_view input_file_name(const input_file_record& in);

// True when `name` exists and is the file of `in` by identity: the same
// name, another spelling of it or a link to it. Holds after it is closed.
bool is_input_file(const input_file_record& in, std::string_view name);

// The identity of the file of `in`, once it is open (also after it is
// closed): no output may replace that file.
const host_file_id& input_file_identity(const input_file_record& in);

// True from a successful open to close_input.
inline bool input_is_open(const input_file_record& in) {
  return in.is_open;
}

// The bytes read and not yet taken: from unread_input() to input_read_end().
inline const char* unread_input(const input_file_record& in) {
  return in.buffer + in.begin;
}
inline const char* input_read_end(const input_file_record& in) {
  return in.buffer + in.end;
}

// Where the buffer's bytes start: from there to unread_input() lie the
// lines read since the buffer was last refilled from its front, whole and in
// order (a refill moves the unread bytes to the front, so every line read
// after it starts at or after this).
inline const char* input_kept_start(const input_file_record& in) {
  return in.buffer;
}

// Takes the unread bytes before `next`, which lies between unread_input()
// and input_read_end().
inline void take_input(input_file_record& in, const char* next) {
  in.begin = static_cast<std::size_t>(next - in.buffer);
}

// Reads more of the file behind the unread bytes, which may move (ask
// unread_input() again). False when nothing more can come: at the end of
// the file, after a read error, or when the unread bytes fill
// max_line_bytes. A file that starts with a UTF-16 byte-order mark is read
// as the UTF-8 of its text, the mark left out.
bool read_more_input(input_file_record& in);

// Whether nothing but blanks, tabs and line ends follows the bytes taken,
// up to the end of the file: reads on while the unread bytes are blank,
// which may move them (ask unread_input() again), and takes none of them.
// False as soon as another byte comes, or when reading fails.
bool only_space_follows(input_file_record& in);

// Reads ahead in `in` until its unread bytes hold more than `lines` line
// feeds, or a line feed at or after their first `bytes` bytes, or nothing
// more can come (see read_more_input); returns the unread bytes, taking
// none of them: the lines after are read as if nothing had been read
// ahead. The view stays valid until the next read. For a look at a file's
// start that a pipe, read once only, does not lose.
std::string_view read_ahead(input_file_record& in, std::int32_t lines, std::size_t bytes);

// True when the file begins like UTF-16 text without a byte-order mark (a
// character, a zero byte, a character, a zero byte, or the other way
// round): text whose numbers the reader cannot read.
bool input_begins_as_utf16(const input_file_record& in);

// Whether the file is UTF-16 text with a byte-order mark, read as UTF-8.
bool input_is_utf16_text(const input_file_record& in);

// True when reading stopped before the end of the file: on a read error, or
// at a line longer than max_line_bytes.
bool input_read_failed(const input_file_record& in);

// What stopped the reading and what it cost, for the console (also once the
// file is closed): "reading run1.txt failed: Input/output error; the lines
// after it were not converted", or that line `lines_before` + 1 was too long.
std::string input_read_failure_text(const input_file_record& in, std::int64_t lines_before);

// read_line once no line feed is among the `scanned` unread bytes: reads
// more of the file, or takes its last line.
bool read_line_the_long_way(input_file_record& in, std::string_view& line, std::size_t scanned);

// The next line of `in`, its line-end bytes included (a last line may have
// none), of up to max_line_bytes. False at the end of the file, after a
// read error and at a longer line; the bytes of a line that a read error
// cut off are no line, nor is the start of a line that is too long. The
// view stays valid until the next read. Inline: the reading loop calls it
// once a line.
inline bool read_line(input_file_record& in, std::string_view& line) {
  const char* const start = unread_input(in);
  const auto available = static_cast<std::size_t>(input_read_end(in) - start);
  if (available == 0) return read_line_the_long_way(in, line, 0);  // also when nothing is open
  const void* const feed = std::memchr(start, '\n', available);
  if (feed == nullptr) return read_line_the_long_way(in, line, available);
  const char* const next = static_cast<const char*>(feed) + 1;
  line = {start, static_cast<std::size_t>(next - start)};
  take_input(in, next);
  ++in.lines_read;
  return true;
}

// Takes the line that starts at unread_input() and ends before `next`,
// which lies within the bytes read, as read_line would have handed it out:
// for a line the reader parsed in place.
inline void take_line(input_file_record& in, const char* next) {
  take_input(in, next);
  ++in.lines_read;
}

// Reads up to `count` header lines, the first lines of the newly opened
// file, and hands each one read, with its number from 0, to `echo`. Returns
// how many were read; a count <= 0 reads none.
std::int32_t read_header_lines(input_file_record& in, std::int32_t count,
                               void (*echo)(std::int32_t, std::string_view));

// The lines read so far, blank ones included: the number in the file of
// the line read last, and of the line a failure stopped at, less one.
inline std::int64_t input_lines_read(const input_file_record& in) {
  return in.lines_read;
}

// Closes the file of `in` and gives its buffer back.
void close_input(input_file_record& in);
