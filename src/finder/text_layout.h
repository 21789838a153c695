// The layout a file's first lines show: the header lines, the field
// separator and the decimal mark, and which column is the index, the time
// or a channel. Works on the text alone, so that it can be tried on any
// text; layout_finder.h checks what it finds with the input reader itself.
#pragma once

#include <string_view>

#include "finder/layout_finding.h"

// Finds the layout of `sample`, the start of a file: lines ending in line
// feeds, of which an unfinished last one is left out unless `whole_file`.
// A UTF-8 byte-order mark at its start is taken off, as the input file
// takes it, unless `bom_taken` says the input file took one already (a
// second one is then text, as a run reads it). Never reads past the
// sample; looks at up to layout_sample_lines lines.
layout_finding find_layout(std::string_view sample, bool whole_file, bool bom_taken = false);
