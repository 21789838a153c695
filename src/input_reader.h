// The input file's lines: header lines, then data lines of an index, a time
// and one value per channel, read into the sample table. The file itself,
// its buffer and its failures are input_file.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Sets every value of every row of the sample table to 0.
void clear_table();

// The next line, its line-end bytes included (a last line may have none),
// of up to max_line_bytes. False at the end of the file, after a read error
// and at a longer line; the bytes of a line that a read error cut off are no
// line, nor is the start of a line that is too long. The view stays valid
// until the next read.
bool read_line(std::string_view& line);

// Reads up to `count` header lines, the first lines of the newly opened
// file, and hands each one read, with its number from 0, to `echo`. Returns
// how many were read; a count <= 0 reads none.
std::int32_t read_header_lines(std::int32_t count, void (*echo)(std::int32_t, std::string_view));

// The bytes of a field kept for a note: the console quotes fewer.
inline constexpr std::size_t max_quoted_field = 64;

// Converted fields (the time and the channels) of one kind that may not be
// what was meant: how many, and the first one.
struct field_note {
  std::int64_t count = 0;
  std::int64_t first_line = 0;  // its line in the file, from 1, header and blank lines counted
  std::string first_text;       // the field as read, up to max_quoted_field bytes
  bool on_first_data_line = false;
};

// The first data line whose time is not above the time of the line before.
struct time_note {
  bool found = false;
  std::int64_t line = 0;  // in the file, from 1
  float before = 0;
  float time = 0;
};

// What the data lines showed that may not be what was meant.
struct data_notes {
  field_note text_after_number;  // a number followed by other bytes: 0,914018 or 10:58:00
  field_note no_number;          // no number at all, read as 0: Time, nan
  time_note time_not_increasing;
  // Every data line holds more fields after its index than asked for, the
  // fewest this many.
  bool every_line_has_more_fields = true;
  std::size_t fewest_fields = SIZE_MAX;
};

// Result of reading the data lines.
struct data_read_result {
  std::int32_t line_count = 0;   // data lines stored, at most max_data_lines
  bool more_than_limit = false;  // a further data line was left unread
  int fullest_line_fields = 0;   // the most numeric fields (after the index) a line supplied
  bool short_lines_hold_separators = false;  // a line with too few fields holds , or ;
  data_notes notes;
};

// Reads data lines into rows 0 to total_columns - 1 of the sample table.
// Blank lines are skipped; fields a line lacks keep the previous line's
// values (0 before any line supplied them); extra fields are ignored.
data_read_result read_data_lines(int total_columns);

// Header and data lines read from the input since its header lines, blank
// ones included: the number of the line a failure stopped at, less one.
std::int64_t input_lines_read();
