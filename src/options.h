// The command line: --help, --version, --no-wait, --max-lines and the options that say
// how the data lines are laid out. The answers themselves come on standard input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/data_layout.h"
#include "input/sample_table.h"

// Answers the command line gives in place of the dialogue's: a question
// one of them answers is not asked.
struct given_answers {
  bool batch = false;                // --batch: every other question takes its default
  std::string prefix;                // --prefix=P, or empty
  std::int32_t channels = 0;         // --channels=N (1 to 16), or 0
  std::int32_t header_lines = -1;    // --header-lines=N, or -1
  bool remove_means = false;         // --remove-means
  std::int32_t input_unit = 0;       // 1 --volts, 2 --millivolts, 0 neither
  std::int32_t scale_format = 0;     // 1 --g-per-volt, 2 --mv-per-g, 0 no factors given
  std::int32_t factor_count = 0;     // factors in the list: 1 for every channel, or one a channel
  float factors[max_channels] = {};  // as typed (G/volt or mV/G)
};

// What the command line asks of a run.
struct run_options {
  data_layout layout;                           // how the data lines are laid out
  bool no_wait = false;                         // no key wait at the end, whatever the console
  std::int32_t max_lines = default_line_limit;  // the most data lines converted
  bool input_given = false;                     // the command line named the input file
  std::string input_name;                       // that name, which answers the first question
  std::vector<std::string> input_names;         // every file named, in order (two or more: a
                                                // batch, each converted in turn)
  bool layout_auto = false;    // the layout is found in the input file (--layout=auto, or a file
                               // named without layout options)
  bool report_layout = false;  // --inspect: only say how the input file is laid out
  bool plot = false;           // --plot: draw the channels into PREFIX.svg
  given_answers answers;       // the dialogue's answers given as options
};

// Reads the command line's arguments after the program's name into
// `options`: options, and at most one other argument, the input file's name
// (a dropped file), or several, which imply --batch. Returns false when the
// run is to go on. Otherwise returns true with the exit status in `status`:
// 0 after printing the help or the version, 1 after refusing an argument
// in one line on standard error (an unknown option, one given twice, a
// value out of range, options that cannot be combined). A file named
// without layout options is read with --layout=auto.
bool answer_arguments(const std::vector<std::string>& arguments, run_options& options, int& status);
