// The data lines of the input file: an index, a time and one value per
// channel (or another layout the options name), read into the sample table.
// The loop that composes the layers below it: the file's lines
// (input_file.h), their fields (field_syntax.h), the numbers
// (number/number_parse.h), the notes for the warnings (data_notes.h) and the
// table (sample_table.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/data_layout.h"
#include "input/data_notes.h"
#include "input/input_file.h"
#include "input/sample_table.h"

// Result of reading the data lines.
struct data_read_result {
  std::int32_t line_count = 0;   // data lines stored, at most the line limit
  bool more_than_limit = false;  // a further data line was left unread: the limit was reached
  bool out_of_memory = false;    // a further data line was left unread: no memory for it
  int fields_asked = 0;          // numbers asked for after each line's index
  int fullest_line_fields = 0;   // the most numbers (after the index) a line supplied
  short_line_bytes short_lines;
  data_notes notes;
  bool utf16 = false;  // the file begins as UTF-16 text, whose numbers read as 0
  // The file lines (from 1, header and blank lines counted) of the first and
  // the last data line stored; 0 without data lines.
  std::int64_t first_data_line = 0;
  std::int64_t last_data_line = 0;
  // The times in the table of the first and the last data line stored; 0
  // without data lines.
  float first_time = 0;
  float last_time = 0;
  // With relative times, the first data line's time as written, in its
  // unit; 0 otherwise.
  double first_time_as_written = 0;
  // The leading data lines (0 to 2) whose channels look like a header's
  // numbers: one value in every channel, beyond what the lines after hold,
  // or a million times beyond them in every channel.
  int preamble_lines = 0;
  // Numbers beyond single precision, stored as inf or -inf, and the data
  // line (from 1) of the first.
  std::int64_t beyond_float = 0;
  std::int32_t first_beyond_float = 0;
  // The file's last line, left out as cut off (see read_data_lines): its
  // line in the file and its text, up to max_quoted_field bytes; 0 for none.
  std::int64_t cut_line = 0;
  std::string cut_text;
  // The columns read in a shape learnt from their fields (number_shapes.h)
  // when the lines ended: how a file that one format writes is read, for
  // the benchmarks and tests.
  int shaped_columns = 0;
};

// How read_data_lines reads.
struct reading_options {
  std::int32_t line_limit = default_line_limit;  // the most data lines stored
  // The usual lines parsed in place (whole_lines.h); false: every line the
  // general way, as tests compare the two.
  bool whole_lines = true;
};

// Reads up to options.line_limit data lines (at most max_line_limit) of
// the open input `in`, laid out as `layout` says, into rows 0 to
// total_columns - 1 of `table`, from block 0, adding blocks to it as the
// lines come past it. Blank lines are skipped; fields a line lacks keep the
// previous line's values (0 before any line supplied them); extra fields
// are ignored; an empty field between two delimiters reads as 0. Stops
// before a line there is no memory for. The file's last line is left out
// when it holds fewer fields than asked for and a time unlike the lines
// before (a recording cut in the middle of a line).
data_read_result read_data_lines(input_file_record& in, sample_table_record& table,
                                 int total_columns, const data_layout& layout = {},
                                 const reading_options& options = {});

// The channels the first data line after `header_lines` lines of `in`
// holds under `layout` (the fields it reads, less the index and the time);
// 0 when no such line is among the next 4000 or it holds none. Takes
// nothing: the run reads those lines after.
int channels_on_first_data_line(input_file_record& in, std::int32_t header_lines,
                                const data_layout& layout);
