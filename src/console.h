// The console: the program's prompts, reports and messages on standard
// output, and the key press that ends a run.
#pragma once

#include <string_view>

// Makes standard output written through on a terminal and block-buffered
// otherwise. Call once, before anything is printed.
void setup_console_output();

// Writes `text` to standard output. On a terminal the text is out before
// this returns; otherwise it joins the block buffer.
void say(std::string_view text);

// Writes out what standard output holds, then waits for one key press read
// from the terminal itself (not from standard input), without echo. Returns
// at once when there is no terminal.
void wait_for_key();
