// The console's warnings about data that may not be what the user meant: a
// few lines after the line count, each naming what to check. A clean file
// gets none.
#pragma once

#include <string>
#include <string_view>

#include "input_reader.h"

// The warnings for the data lines read into `result` from the input file
// `input_name`, laid out as `layout` says; empty when there is nothing to
// say. Reads the time row of the sample table.
std::string data_warnings_text(const data_read_result& result, const data_layout& layout,
                               std::string_view input_name);
