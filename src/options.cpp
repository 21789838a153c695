// The command line: the help text, the version, and the refusal of any other
// argument, before any file is touched.
#include "options.h"

#include <string>
#include <string_view>

#include "console.h"

namespace {

constexpr std::string_view help_text =
    "chansep 1.1: splits one ASCII recording of an accelerometer (an index, a\n"
    "time and up to 16 channel columns per line) into one time-history file\n"
    "per channel, optionally scaled to G and with each channel's mean removed,\n"
    "and writes a parameter file that records the run.\n"
    "\n"
    "It takes no arguments: it asks its questions on the console and reads the\n"
    "answers from standard input, typed or piped, in this order:\n"
    "  1. the input file's name\n"
    "  2. the output prefix: the files are PREFIX.1 to PREFIX.16 and PREFIX.par\n"
    "     (folders allowed, up to 255 characters)\n"
    "  3. the number of channel columns, 1 to 16\n"
    "  4. scale the data? 1 = yes, anything else no; if yes:\n"
    "     the input unit (1 = volts, 2 = millivolts), the factor format\n"
    "     (1 = G per volt, 2 = mV per G) and one factor per channel\n"
    "  5. remove each channel's mean? 1 = yes, anything else no\n"
    "  6. the number of header lines to skip\n"
    "Answers are separated by blanks or line ends; names cannot hold spaces.\n"
    "An answer that is not a number where one is asked (yes, 10,2, or 1.5\n"
    "where a whole number is asked) stops the run, naming the question; when\n"
    "the answers end early, every later question keeps its initial value.\n"
    "After the line count, warnings name data that may not be what was meant\n"
    "(decimal commas, text in number fields, a time that does not increase,\n"
    "UTF-16 text), with the first line where it was seen.\n"
    "\n"
    "Example, three channels at 10, 10 and 100 G/volt, means removed, two\n"
    "header lines:\n"
    "  printf 'shaker.txt shaker 3 1 1 1 10 10 100 1 2\\n' | chansep\n"
    "\n"
    "At the end it waits for a key on the terminal; without one (for instance\n"
    "under setsid) it does not wait.\n"
    "\n"
    "Exit status: 0 the run completed and every file was written; 1 the run\n"
    "stopped before converting anything; 2 a file, the input's reading or the\n"
    "console failed on the way (each failure is named).\n"
    "\n"
    "The README (README.md beside the sources, or share/doc/chansep once\n"
    "installed) describes the file formats in full.\n";

}  // namespace

bool answer_arguments(int argc, const char* const* argv, int& status) {
  if (argc < 2) return false;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    say(help_text);
    status = 0;
  } else if (argc == 2 && first == "--version") {
    say("chansep 1.1\n");
    status = 0;
  } else {
    say_on_standard_error("chansep: unknown argument " + std::string(first) +
                          "; chansep takes its answers on standard input (see chansep --help)\n");
    status = 1;
  }
  return true;
}
