// The input file's lines: header lines, then data lines of an index, a time
// and one value per channel (or another layout the options name), read into
// the sample table. The file itself, its buffer and its failures are
// input_file.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run_state.h"

// Sets every value of every row of the sample table to 0, and gives back
// the blocks added to it.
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
  field_note no_number;          // no number at all, read as 0: Time, nan, or an empty field
  time_note time_not_increasing;
  // Every data line holds more fields after its index than asked for, the
  // fewest this many.
  bool every_line_has_more_fields = true;
  std::size_t fewest_fields = SIZE_MAX;
};

// How the data lines are laid out. The default is an index, the time and
// the channels, separated by runs of whitespace, with decimal points.
struct data_layout {
  bool index = true;           // the first field is an index, which is not converted
  double rate = 0;             // above 0: the lines hold no time; line i's time is i / rate
  char delimiter = 0;          // ',', ';' or '\t': one byte between two fields; 0: whitespace
  bool decimal_comma = false;  // numbers write their decimal mark as a comma

  // The numbers a data line holds after its index: the time, unless the
  // rate gives it, and the channels.
  int fields_asked(int total_columns) const { return total_columns - (rate > 0 ? 1 : 0); }
};

// Bytes other than the layout's own that the short lines (those with fewer
// fields than asked for) hold: hints at a delimiter that was not named.
struct short_line_bytes {
  bool comma = false;
  bool semicolon = false;
  bool tab = false;
  bool first_field_fractional = false;  // a line's first field is a number with a fraction
};

// Result of reading the data lines.
struct data_read_result {
  std::int32_t line_count = 0;   // data lines stored, at most the line limit
  bool more_than_limit = false;  // a further data line was left unread: the limit was reached
  bool out_of_memory = false;    // a further data line was left unread: no memory for it
  int fields_asked = 0;          // numbers asked for after each line's index
  int fullest_line_fields = 0;   // the most numbers (after the index) a line supplied
  short_line_bytes short_lines;
  data_notes notes;
};

// Reads up to `line_limit` data lines (at most max_line_limit) laid out as
// `layout` says into rows 0 to total_columns - 1 of the sample table,
// adding blocks to it as the lines come past block 0. Blank lines are
// skipped; fields a line lacks keep the previous line's values (0 before
// any line supplied them); extra fields are ignored; an empty field between
// two delimiters reads as 0. Stops before a line there is no memory for.
data_read_result read_data_lines(int total_columns, const data_layout& layout = {},
                                 std::int32_t line_limit = max_data_lines);

// Header and data lines read from the input since its header lines, blank
// ones included: the number of the line a failure stopped at, less one.
std::int64_t input_lines_read();
