// The columns of a sample's data lines under one field syntax: where the
// data lines start, what each column holds over them, which syntax reads
// the lines best, and the columns' names from the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "finder/layout_finding.h"
#include "finder/line_fields.h"

// What one syntax makes of the lines.
struct syntax_trial {
  syntax_choice syntax{};
  bool found = false;
  std::size_t start = 0;  // the first data line among the lines
  int fields = 0;         // fields on it
  std::int32_t data_lines = 0;
  int full_columns = 0;  // columns with a number or a clock stamp on every data line
  std::vector<column_finding> columns;
};

// The number a line repeats in every field that is not empty (two or
// more), not 0, as a preamble's start time or rate; 0 for any other line.
double repeated_value_of(std::string_view line, syntax_choice syntax);

// What the data lines of `lines` hold under `syntax`; not found when no
// line starts data or no column holds a number on every data line. With
// `whole_file`, a last line shorter than the data lines, which a run may
// leave out as cut off, is not looked at.
syntax_trial try_syntax(const std::vector<std::string_view>& lines, syntax_choice syntax,
                        bool whole_file);

// Whether `a` reads the lines better than `b`: more full columns, then fewer
// other columns, then more data lines.
bool reads_better(const syntax_trial& a, const syntax_trial& b);

// Whether two syntaxes give the same numbers on the data lines looked at.
bool read_alike(const std::vector<std::string_view>& lines, const syntax_trial& a,
                const syntax_trial& b);

// The columns' names from the last header line that splits into as many
// fields as the data lines, or one or two more (a comment column left
// empty, as some exporters write), or as many as the data lines' fields
// after the empty ones they all start with, and not all of them numbers:
// into `finding`'s columns (from the first column not empty on every data
// line, in that last case) and its names line. Shorter lines after it (a
// setting's name and value) are passed over.
void take_names(const std::vector<std::string_view>& lines, const syntax_trial& trial,
                layout_finding& finding);
