// The layout found in a file for the user: chansep --inspect FILE, the
// command that says how a file is laid out, apart from the run's stages,
// and the layout a run with --layout=auto takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/data_layout.h"
#include "input/input_file.h"
#include "options.h"

// Says how the input file named in `options` is laid out and prints the
// command that converts it, converting nothing. Returns 0 when a command
// was offered, 1 when the file does not open or holds no data lines that a
// reading converts without a warning, 2 when the console failed.
int report_file_layout(const run_options& options);

// What a run with --layout=auto takes from the layout found in its input.
struct layout_for_run {
  bool stop = false;   // the run cannot go on: the file holds no times and gives no rate
  bool found = false;  // a layout was found: the fields below hold it
  data_layout layout;
  int channels = 0;               // the channel count it suggests
  std::int32_t header_lines = 0;  // and the header lines
  bool ambiguous = false;         // the file reads more than one way: the run warns
  // Channel k's name from the line naming the columns, or empty.
  std::string channel_names[max_total_columns];
};

// Opens file `name` into `in`, the run's input, finds its layout for a run
// with --layout=auto and shows it on the console, or why none was found.
// Reads ahead and leaves the file's start unread for the run
// (find_input_layout). A device (con) is not opened, and a file that does
// not open is left closed: the input question reports it.
layout_for_run find_layout_for_run(input_file_record& in, std::string_view name);
