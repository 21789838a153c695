// The command line: --help, --version, --no-wait, --max-lines and the options that say
// how the data lines are laid out. The answers themselves come on standard input.
#pragma once

#include <cstdint>
#include <string>

#include "input_reader.h"
#include "sample_table.h"

// What the command line asks of a run.
struct run_options {
  data_layout layout;                           // how the data lines are laid out
  bool no_wait = false;                         // no key wait at the end, whatever the console
  std::int32_t max_lines = default_line_limit;  // the most data lines converted
};

// Reads the arguments after the program's name into `options`. Returns
// false when the dialogue is to run. Otherwise returns true with the exit
// status in `status`: 0 after printing the help or the version, 1 after
// refusing an argument in one line on standard error (an unknown one, one
// given twice, a value out of range or options that cannot be combined).
bool answer_arguments(int argc, const char* const* argv, run_options& options, int& status);

// How `layout` reads the data lines, for the console: "no index; fields
// separated by commas; decimal commas". Empty for the default layout.
std::string layout_description(const data_layout& layout);
