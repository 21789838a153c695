// The command line: --help, --version, --no-wait, --max-lines and the options that say
// how the data lines are laid out. The answers themselves come on standard input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/data_layout.h"
#include "input/sample_table.h"

// What the command line asks of a run.
struct run_options {
  data_layout layout;                           // how the data lines are laid out
  bool no_wait = false;                         // no key wait at the end, whatever the console
  std::int32_t max_lines = default_line_limit;  // the most data lines converted
  bool input_given = false;                     // the command line named the input file
  std::string input_name;                       // that name, which answers the first question
  bool layout_auto = false;    // the layout is found in the input file (--layout=auto, or a file
                               // named without layout options)
  bool report_layout = false;  // --inspect: only say how the input file is laid out
};

// Reads the command line's arguments after the program's name into
// `options`: options, and at most one other argument, the input file's name
// (a dropped file). Returns false when the dialogue is to run. Otherwise
// returns true with the exit status in `status`: 0 after printing the help
// or the version, 1 after refusing an argument in one line on standard
// error (an unknown option, one given twice, a value out of range, options
// that cannot be combined, or a second file). A file named without layout
// options is read with --layout=auto.
bool answer_arguments(const std::vector<std::string>& arguments, run_options& options, int& status);
