// chansep --inspect FILE: the command that says how a file is laid out,
// apart from the run's stages.
#pragma once

#include "options.h"

// Says how the input file named in `options` is laid out and prints the
// command that converts it, converting nothing. Returns 0 when a command
// was offered, 1 when the file does not open or holds no data lines that a
// reading converts without a warning, 2 when the console failed.
int report_file_layout(const run_options& options);
