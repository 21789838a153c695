// The run: one fixed pass of thirteen stages, driven by the answers to a
// console dialogue.
#pragma once

#include "options.h"

// Performs the whole run, stages 1 to 13, reading the answers from standard
// input and printing to standard output, which setup_console_output must
// have prepared. Returns the process's exit status: 0 when the run completed
// and every output file was written, 1 when the dialogue or its set-up
// stopped it before any data was converted, 2 when an output or the input's
// reading failed on the way, 3 when it completed but warned about the data.
// `options` come from the command line.
int run_conversion(const run_options& options = {});

// Ends a process whose command line was answered without a run (`status`
// 0 after the help or the version, 1 after a refusal): a refusal in a
// console of its own, which closes at the end, waits for a key below it so
// that it can be read. Returns `status`.
int end_without_a_run(int status);
