// An input file's layout found for the user: the start of the file read
// and handed to the layout finder (layout_finder.h), then each reading
// found converted over those lines by the input reader itself, so that
// only readings that convert without a warning are offered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "finder/text_layout.h"
#include "input/input_file.h"
#include "input/statistics.h"

// What converting the lines looked at under one reading gave.
struct reading_check {
  bool clean = false;       // no warning
  std::string warnings;     // the console's warnings when not clean
  sample_rate_result rate;  // the rate the times gave
};

// The layout of a file, as found and checked.
struct file_layout {
  bool opened = false;
  std::string problem;  // why no layout is offered: it did not open, holds no data lines, ...
  layout_finding finding;
  // The readings that convert the lines looked at without a warning, and
  // their checks; the finding's readings that warned are left out.
  std::vector<layout_reading> readings;
  std::vector<reading_check> checks;
  // The warnings the first reading found drew, when no reading is clean.
  std::string warnings;
  bool no_text = false;  // the file is no text a run reads: UTF-16 without a mark, binary
};

// The reading a run with --layout=auto takes: the first that converts
// without a warning, else the first found (its warnings will show); null
// when no layout was found.
const layout_reading* reading_to_use(const file_layout& found);

// Reads the start of file `name` (up to layout_sample_bytes and
// layout_sample_lines), finds its layout and checks each reading with the
// input reader, through an input file record and a sample table of its own:
// the run's are left as they are.
file_layout find_file_layout(std::string_view name);

// The same for the open input `in`, from its start, which is read ahead
// and left unread (read_ahead): a run goes on from it, so that a pipe or a
// FIFO, which can be read once only, loses no line. A device (con) is not
// read.
file_layout find_input_layout(input_file_record& in);
