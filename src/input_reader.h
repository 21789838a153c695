// The input file: header lines, then data lines of an index, a time and one
// value per channel, read into the sample table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform.h"

// Sets every value of every row of the sample table to 0.
void clear_table();

// Opens `name` for reading as it is on disk and keeps the name. False when
// it does not open (the host's error code is then in input_file.error) or
// the name is longer than name_capacity.
bool open_input_file(std::string_view name);

// "cannot open file nosuch.txt: No such file or directory", after
// open_input_file failed on a name that fits name_capacity.
std::string input_open_failure_text();

// The open input file's name.
std::string_view input_file_name();

// True when `name` exists and is the input file by identity: the same name,
// another spelling of it or a link to it. Holds after the file is closed.
bool is_input_file(std::string_view name);

// The input file's identity, once it is open (also after it is closed): no
// output may replace that file.
const host_file_id& input_file_identity();

// The next line, its line-end bytes included (a last line may have none),
// of up to max_line_bytes. False at the end of the file, after a read error
// and at a longer line; the bytes of a line that a read error cut off are no
// line, nor is the start of a line that is too long. The view stays valid
// until the next read.
bool read_line(std::string_view& line);

// Reads up to `count` header lines and hands each one read, with its number
// from 0, to `echo`. Returns how many were read; a count <= 0 reads none.
std::int32_t read_header_lines(std::int32_t count, void (*echo)(std::int32_t, std::string_view));

// Result of reading the data lines.
struct data_read_result {
  std::int32_t line_count = 0;   // data lines stored, at most max_data_lines
  bool more_than_limit = false;  // a further data line was left unread
  int fullest_line_fields = 0;   // the most numeric fields (after the index) a line supplied
};

// Reads data lines into rows 0 to total_columns - 1 of the sample table.
// Blank lines are skipped; fields a line lacks keep the previous line's
// values (0 before any line supplied them); extra fields are ignored.
data_read_result read_data_lines(int total_columns);

// True when reading stopped before the end of the file: on a read error, or
// at a line longer than max_line_bytes.
bool input_read_failed();

// What stopped the reading and what it cost, for the console (also once the
// file is closed): "reading run1.txt failed: Input/output error; the lines
// after it were not converted", or which line was too long.
std::string input_read_failure_text();

// Closes the input file.
void close_input();
