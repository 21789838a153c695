// Several recordings in one command: each converted in turn with the same
// options, and a report of a line a file.
#pragma once

#include "options.h"

// Converts each of `options`' input files in turn, as a run with --batch
// and those options converts it alone (its layout found unless layout
// options are given, its outputs beside it), its console text in
// PREFIX.log beside its outputs (none for a file that is not there); a file that fails does not
// stop the others. The console shows a line a file, as each ends (converted, converted with
// warnings and the first one, converted with errors and the first one, failed and why), then a
// count. Returns 1 when a file was not converted, else 2 when an output failed (a log included),
// else 3 when a file drew a warning, else 0.
int run_several_files(const run_options& options);
