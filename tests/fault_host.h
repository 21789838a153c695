// A host for tests: every call goes to the POSIX host, except where the plan
// makes it fail. Linked into a test build of the core in place of the POSIX
// host; there is no terminal, so the key wait returns at once.
#pragma once

// The step of an output file that fails. A failing write is one of three:
// `write` is a disk that fills up after the plan's count of bytes; with the
// queue, the write reaching past it is short and the next fails.
// `lost_write` fails the one write that holds that byte, wholly, and lets
// the later ones through. `short_write` makes the queued write that holds
// that byte stop short of it once, and fails nothing (a direct write
// completes short writes inside the host).
enum class output_step { none, create, write, lost_write, short_write, close };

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
  // The host's queue is refused, so that files are read and written directly.
  bool refuse_queue = false;
  // Every queued fill of memory fails, as on a kernel that doesn't know it.
  bool fail_fills = false;
};

// The plan in force; a default plan fails nothing. Setting a new plan starts
// the count of outputs afresh.
void set_fault_plan(const fault_plan& plan);

// True when a read or write went through the host's queue since the plan was
// set: false when the plan or the machine refused the queue.
bool queue_used_since_plan();

// How many fills of memory were queued since the plan was set.
int fills_since_plan();
