// A host for tests: every call goes to the POSIX host, except where the plan
// makes it fail. Linked into a test build of the core in place of the POSIX
// host; there is no terminal, so the key wait returns at once.
#pragma once

// The step of an output file that fails.
enum class output_step { none, create, write, close };

struct fault_plan {
  // Reads of the input fail once this many of its bytes were read; -1: never.
  long long input_bytes_before_failure = -1;
  int read_error = 0;
  // The output file that fails, counted from 1 in the order of creation (the
  // parameter file first, then the channel files); 0: none.
  int failing_output = 0;
  output_step failing_step = output_step::none;
  // For a failing write: the bytes that file takes before its write fails.
  long long output_bytes_before_failure = 0;
  int output_error = 0;
};

// The plan in force; a default plan fails nothing. Setting a new plan starts
// the count of outputs afresh.
void set_fault_plan(const fault_plan& plan);
