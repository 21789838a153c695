// The console's warnings about data that may not be what the user meant: a
// few lines after the line count, each naming what to check. A clean file
// gets none.
#pragma once

#include <string>
#include <string_view>

#include "input/input_reader.h"

// What the console says of the data lines after the line count.
struct data_warnings_result {
  std::string text;     // the warnings, then the notes; empty for a clean file
  bool warned = false;  // a warning among them (notes alone are none)
};

// The warnings and notes for the data lines read into `result` from the
// input file `input_name`, laid out as `layout` says. Reads the time row of
// the sample table.
data_warnings_result data_warnings(const data_read_result& result, const data_layout& layout,
                                   std::string_view input_name);
