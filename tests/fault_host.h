// A host for tests: every call goes to the POSIX host, except where the plan
// makes it fail. Linked into a test build of the core in place of the POSIX
// host; there is no terminal, so the key wait returns at once.
#pragma once

// The step of an output file that fails. `write` is a disk that fills up
// after the plan's count of bytes: the write reaching past it puts the bytes
// before the limit and fails. `lost_write` fails the one write that holds
// that byte, wholly, and lets the later ones through. `linked_to_input`: just
// before the file is opened, its name is made a symbolic link to the input
// file, as another process could do while the dialogue waits.
enum class output_step { none, create, write, lost_write, close, linked_to_input };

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
