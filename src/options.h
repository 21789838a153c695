// The command line. chansep takes its answers on standard input; the only
// arguments it knows are --help and --version.
#pragma once

// Answers the arguments after the program's name: prints the help or the
// version (status 0), or refuses anything else in one line on standard error
// (status 1). True when there were arguments, with the exit status in
// `status`; false when there are none and the dialogue is to run.
bool answer_arguments(int argc, const char* const* argv, int& status);
