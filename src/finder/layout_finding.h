// What the layout finder makes of a file's start: what each column holds,
// the readings it allows (the layout options, the answers and each
// column's role), and the finding that holds them. Records only; the
// finder's stages fill them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/data_layout.h"

// The bytes and lines read from the start of a file to find its layout.
inline constexpr std::size_t layout_sample_bytes = std::size_t{4} << 20;
inline constexpr std::int32_t layout_sample_lines = 4000;

// The columns the finder describes; a line's fields after them are
// counted but not looked at.
inline constexpr int max_described_columns = 64;

// What a column is in a reading.
enum class column_role : char {
  index,    // the first field, not converted
  time,     // the time field
  channel,  // converted into a channel file
  text,     // holds something other than a number on some line: it would read as 0
  unused,   // numbers, but after the channels a reading converts
  skipped,  // before or between the data, not read (--columns)
};

// What a column holds over the data lines looked at.
struct column_finding {
  std::string name;               // from the header line naming the columns, or empty
  bool numbers = true;            // a number on every data line that reaches this column
  bool clock_stamps = true;       // a clock stamp on every data line that reaches it
  bool integers = true;           // whole numbers only
  bool increasing = true;         // each number above the one on the line before
  std::int32_t steps = 0;         // lines after the first with a number (or a clock stamp) here
  std::int32_t rises = 0;         // of them, those above the line before
  bool counts_by_one = true;      // whole numbers, each one above the line before's
  double first = 0;               // the number on the first data line
  double last = 0;                // the number on the last data line that has one
  std::int64_t odd_line = 0;      // the first data line (in the file, from 1) without a number
  std::string odd_text;           // what that line holds there, up to max_quoted_field bytes
  std::int32_t short_lines = 0;   // data lines that end before this column
  std::int32_t empty_fields = 0;  // data lines with an empty field here
  std::int32_t dates = 0;         // data lines with a date alone here (2024-05-01)
};

// One way to convert the file: the layout options, the answers and what
// each column is.
struct layout_reading {
  data_layout layout;
  int channels = 0;           // the answer to the channel question
  bool rate_unknown = false;  // needs --rate=HZ and the file does not give it
  bool unit_guessed = false;  // whole-number times taken as milliseconds
  bool days_guessed = false;  // times taken as a spreadsheet's dates, in days
  bool clock_stamps = false;  // the time field holds clock stamps
  bool fallback = false;      // offered only when no other reading converts cleanly
  // One a described column of the fields this reading splits, which are the
  // finding's columns when it reads with the finding's delimiter and mark.
  std::vector<column_role> roles;
};

// What the finder made of a file's start.
struct layout_finding {
  bool found = false;
  std::string problem;  // why no layout was found: "it holds no data lines ..."
  std::int32_t lines_looked_at = 0;
  bool whole_file = false;             // the lines looked at are the whole file
  std::int32_t header_lines = 0;       // lines before the first data line, blank ones included
  std::string names_line;              // the header line that names the columns, if one does
  std::int64_t names_line_number = 0;  // that line, from 1
  std::int32_t data_lines = 0;         // data lines among the lines looked at
  std::int64_t first_data_line = 0;    // in the file, from 1
  char delimiter = 0;                  // as data_layout::delimiter
  bool decimal_comma = false;
  int fields = 0;  // fields on the first data line
  std::vector<column_finding> columns;
  double header_rate = 0;                // a rate a header line gives (its interval inverted), or 0
  double header_interval = 0;            // the interval that line gives, or 0
  std::int64_t header_rate_line = 0;     // that header line, from 1
  std::vector<layout_reading> readings;  // one, or two the file cannot tell apart
  std::string ambiguity;                 // what the two readings differ in
  std::string later_time;  // a time found after the first two columns: then no reading
};
