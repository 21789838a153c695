// The shapes of the numbers in each column of the lines being read
// (number_shapes.h), learnt from their fields by the reader.
#pragma once

#include "input/sample_table.h"
#include "number/number_shapes.h"

// The shapes of the columns of the lines being read, one a table row.
struct column_shapes {
  column_shape column[max_total_columns];
  // Half the columns or more have a shape: their fields are tried in it
  // (with fewer, trying costs the others more than it saves).
  bool worth_trying = false;
};
