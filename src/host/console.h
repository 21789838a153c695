// The console: the program's prompts, reports and messages on standard
// output, and the key press that ends a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Makes standard output written through on a terminal and block-buffered
// otherwise, and a closed pipe an error rather than the end of the process.
// Call once, before anything is printed.
void setup_console_output();

// Writes `text` to standard output. On a terminal the text is out before
// this returns; otherwise it joins the block buffer. A failure is kept.
void say(std::string_view text);

// Sends what say() says into `text` from now on instead of standard output
// (a file's run of several, for its log); null sends it to standard output
// again.
void capture_console(std::string* text);

// The warnings said since the last forget_warnings_said, in order: the
// text after each "Warning:  " mark to the blank that ends its line.
const std::vector<std::string>& warnings_said();
void forget_warnings_said();

// Writes out what standard output holds. True when every text of this run
// reached it; false after the first write that failed.
bool console_written();

// The reason the console could not be written, e.g. "No space left on
// device", once console_written has returned false.
std::string console_failure_text();

// What a run says on standard error when its console text was lost:
// "chansep: the console text could not be written: No space left on
// device" and a line feed, once console_written has returned false.
std::string console_loss_text();

// Forgets a failure to write the console, for a standard output that starts
// anew (a further run in the same process).
void forget_console_failure();

// `text` as the console quotes what was typed or read: every byte that is
// not printable ASCII shown as "?", and a text of more than 40 bytes cut to
// its first 40 and "...".
std::string quotable_text(std::string_view text);

// Writes `text` to standard error, unbuffered.
void say_on_standard_error(std::string_view text);

// The README's name as this host's users know it, for the banner's help
// line: "README.md" on POSIX, "README.txt" (beside chansep.exe) on Windows.
std::string_view readme_name();

// Whether the console closes when the process ends (a window of its own,
// opened for a double-clicked program), so that a message needs a key
// wait below it to be read.
bool console_closes_at_exit();

// Writes out what standard output holds, then waits for one key press read
// from the terminal itself (not from standard input), without echo. Returns
// at once when there is no terminal.
void wait_for_key();
